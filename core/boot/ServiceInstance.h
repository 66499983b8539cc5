#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace Nimbra {

/// How a second copy of a service gets out of the way.
enum class DuplicateRemoval {
    /// Its object is destroyed at the end of the frame.
    Deferred,
    /// Its object is switched off now and destroyed at the end of the frame.
    DeactivateThenDeferred,
    /// Its object is destroyed at once.
    Immediate,
};

/// The one live instance of a framework service. Every service claims it at creation: the first claim
/// wins and moves its object to the scene that survives scene switches; a later copy removes itself.
template <class T>
class ServiceInstance {
public:
    /// The live instance, or null.
    static T* Get() { return _instance.Get(); }

    /// True if `self` is now the instance. Otherwise another live instance exists and `self`'s object
    /// has been removed as `removal` says; the caller must then do nothing more.
    static bool Claim(T& self, DuplicateRemoval removal = DuplicateRemoval::Deferred)
    {
        T* current = _instance.Get();
        if (current && current != &self) {
            Engine::SceneObject& object = self.GetSceneObject();
            switch (removal) {
            case DuplicateRemoval::Deferred:
                Engine::Destroy(object);
                break;
            case DuplicateRemoval::DeactivateThenDeferred:
                object.SetActive(false);
                Engine::Destroy(object);
                break;
            case DuplicateRemoval::Immediate:
                Engine::DestroyImmediate(object);
                break;
            }
            return false;
        }
        _instance = Engine::Handle<T>(&self);
        Engine::MarkPersistent(self.GetSceneObject());
        return true;
    }

private:
    static inline Engine::Handle<T> _instance;
};

} // namespace Nimbra
