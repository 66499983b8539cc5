#pragma once

#include "core/data/IJsonConverter.h"
#include "core/data/PrefsKey.h"
#include "engine/content/FieldVisitor.h"

#include <functional>
#include <string>
#include <string_view>

namespace Nimbra {

/// Typed access to stored values by key. The one-argument getters fall back to the store's own
/// defaults (0, 0.0, empty text), the two-argument ones to the caller's. Records go through the JSON
/// converter and are kept in the string slot.
class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    virtual IJsonConverter& JsonConverter() const = 0;

    virtual int GetInt(PrefsKey key) = 0;
    virtual int GetInt(PrefsKey key, int defaultValue) = 0;
    virtual void SetInt(PrefsKey key, int value) = 0;
    virtual float GetFloat(PrefsKey key) = 0;
    virtual float GetFloat(PrefsKey key, float defaultValue) = 0;
    virtual void SetFloat(PrefsKey key, float value) = 0;
    virtual std::string GetString(PrefsKey key) = 0;
    virtual std::string GetString(PrefsKey key, std::string_view defaultValue) = 0;
    virtual void SetString(PrefsKey key, std::string_view value) = 0;

    /// The stored record; on a converter failure, what the manager's policy says (see RunConversion)
    /// and otherwise an empty T.
    template <Engine::FieldRecord T>
    T Get(PrefsKey key)
    {
        T value{};
        if (!RunConversion([&] { value = JsonConverter().template Deserialize<T>(GetString(key)); })) {
            return T{};
        }
        return value;
    }

    /// The stored record, or defaultValue when nothing is stored. A record that fails to convert gives
    /// an empty T, not defaultValue.
    template <Engine::FieldRecord T>
    T Get(PrefsKey key, const T& defaultValue)
    {
        T value{};
        bool converted = RunConversion([&] {
            std::string json = GetString(key, "");
            value = json.empty() ? defaultValue : JsonConverter().template Deserialize<T>(json);
        });
        return converted ? value : T{};
    }

    template <Engine::FieldRecord T>
    void Set(PrefsKey key, const T& value)
    {
        SetString(key, JsonConverter().Serialize(value));
    }

    /// Whether the value entry exists.
    virtual bool HasKey(PrefsKey key) = 0;
    virtual void DeleteKey(PrefsKey key) = 0;
    /// Deletes every entry of the store, whichever manager wrote it.
    virtual void Clear() = 0;

protected:
    /// Runs one record conversion for Get. Returns false when the manager caught a failure (and the
    /// caller then hands out an empty record); a manager may also let the failure reach the caller.
    virtual bool RunConversion(const std::function<void()>& conversion) = 0;
};

} // namespace Nimbra
