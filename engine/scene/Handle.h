#pragma once

#include "engine/scene/Object.h"

#include <type_traits>

namespace Engine {

/// A weak reference to a scene object, a component or anything a component implements (a role
/// interface). Copy it freely; Get() returns null once the target is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    /// T must be an Object, or an interface of one: pass the Object that owns the target's identity.
    Handle(T* target, const Object* owner) : _target(target), _id(owner ? owner->Id() : ObjectId{})
    {
        if (!owner) {
            _target = nullptr;
        }
    }

    template <class U = T, std::enable_if_t<std::is_base_of_v<Object, U>, int> = 0>
    Handle(U* target) : Handle(target, target)
    {
    }

    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>, int> = 0>
    Handle(const Handle<U>& other) : _target(other.Get()), _id(other.Id())
    {
    }

    /// The target, or null when it never was or is no longer.
    T* Get() const { return (_target && Object::IsAlive(_id)) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return _id; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }

private:
    T* _target = nullptr;
    ObjectId _id;
};

} // namespace Engine
