#pragma once

#include "engine/content/FieldVisitor.h"
#include "engine/core/Event.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace Nimbra {

/// A value that announces every write, changed or not, so a label bound to it redraws even when the
/// same score is written twice. Usable as a content field: its editor value is "_value".
template <class T>
class TrackedValue {
public:
    TrackedValue() = default;
    explicit TrackedValue(T value) : _value(std::move(value)) {}

    const T& Value() const { return _value; }
    /// Stores the value, then raises OnValueChanged with it.
    void SetValue(T value)
    {
        _value = std::move(value);
        _onValueChanged.Raise(_value);
    }

    Engine::Event<T>& OnValueChanged() { return _onValueChanged; }

    void Fields(Engine::FieldVisitor& v)
    {
        // Dates have no content spelling; such a value starts empty.
        if constexpr (requires { v.Field("_value", _value); }) {
            v.Field("_value", _value);
        }
    }

private:
    T _value{};
    Engine::Event<T> _onValueChanged;
};

using TrackedBool = TrackedValue<bool>;
using TrackedInt = TrackedValue<std::int32_t>;
using TrackedFloat = TrackedValue<float>;
using TrackedDouble = TrackedValue<double>;
using TrackedString = TrackedValue<std::string>;
using TrackedDateTime = TrackedValue<std::chrono::system_clock::time_point>;
using TrackedVec2 = TrackedValue<Engine::Vec2>;
using TrackedVec3 = TrackedValue<Engine::Vec3>;
using TrackedVec4 = TrackedValue<Engine::Vec4>;
using TrackedColor = TrackedValue<Engine::Rgba>;

} // namespace Nimbra
