#pragma once

#include "engine/scene/SceneObject.h"

namespace Nimbra {

/// Reusable scene objects made from one template.
class IPool {
public:
    virtual ~IPool() = default;

    /// An active item, reused when one is waiting, else made now.
    virtual Engine::SceneObject& Get() = 0;
    /// The component of type T on the item Get hands out, or null when it has none (the item stays
    /// handed out either way).
    template <class T>
    T* Get()
    {
        return Get().GetComponent<T>();
    }
    /// Takes a handed-out item back and switches it off; false, changing nothing, for any other object.
    virtual bool Return(Engine::SceneObject& item) = 0;
    virtual void ReturnAll() = 0;
    /// Forgets and destroys one item of this pool (given back first if handed out); false for any other
    /// object.
    virtual bool Remove(Engine::SceneObject& item) = 0;
    virtual void RemoveAll() = 0;
};

} // namespace Nimbra
