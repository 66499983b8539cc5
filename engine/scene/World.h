#pragma once

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Everything that lives in scenes: the loaded scenes, every component in creation order, the
/// lifecycle calls, destruction and the frame routines. One world is current at a time (the frame
/// loop's, or a test's).
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world. There must be one.
    static World& Current();
    static bool Exists();

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    /// Every loaded scene, the persistent one included.
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(const std::string& name) const;

    /// A new scene; an unloaded one is being built and stays out of searches until it is loaded.
    Scene& CreateScene(std::string name, bool loaded = true);
    void SetActiveScene(Scene& scene);
    /// Marks a scene built in the background as loaded.
    void FinishLoading(Scene& scene);
    /// Destroys the scene's objects now and drops the scene.
    void UnloadScene(Scene& scene);

    /// A new object in `scene` (default: the active one), or under `parent`.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);

    /// Destroyed at the end of the frame; handles read as gone from then on.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Destroyed now (memory is released at the end of the frame, so callers on the stack stay safe).
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    /// The object's root moves to the persistent scene and survives scene switches.
    void MarkPersistent(SceneObject& object);

    /// Every component implementing T on objects active in hierarchy in loaded scenes, in creation
    /// order; a fresh list. The world keeps, for each type asked for, the components that implement
    /// it, so a search costs what it finds, not what the scenes hold.
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    /// The same search into `found`, emptied first: a list kept or borrowed by the caller (SnapshotList)
    /// allocates nothing once it has grown.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found) const;

    /// The component as a T, or null: dynamic_cast's answer, worked out once per dynamic type and kept.
    template <class T>
    T* As(Component& component) const
    {
        return component.As<T>();
    }

    RoutineScheduler& Routines() { return _routines; }

    /// Frame phases, called by the frame loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDeferredDestroys();
    /// Frees the memory of destroyed objects. Only call when no component code is on the stack.
    void ReleaseDestroyed();

    /// While a construction scope lives, added components wait with Awake (the loader builds whole trees
    /// before any of them wakes up).
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world) : _world(world) { ++_world._constructionDepth; }
        ~ConstructionScope() { --_world._constructionDepth; }

    private:
        World& _world;
    };

    // Used by SceneObject and Component.
    Component& Attach(SceneObject& object, std::unique_ptr<Component> component);
    /// Room for this many more components and children, so a builder that knows the counts fills the
    /// object's lists with one allocation each instead of a doubling every few entries.
    void ReserveRoom(SceneObject& object, std::size_t components, std::size_t children);
    void SetActive(SceneObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    /// Brings a tree built inside a construction scope to life: Awake and OnEnable where active.
    void Activate(SceneObject& root);

private:
    /// A component implementing a searched type, and where in it that type's part begins.
    struct TypeMatch {
        Component* component;
        void* target;
    };
    using CastFunction = void* (*)(Component&);
    /// The components that implement one searched type, in creation order (destroyed ones until the
    /// end of the frame).
    struct TypeIndex {
        CastFunction cast = nullptr;
        std::vector<TypeMatch> members;
    };
    template <class T>
    static void* CastTo(Component& component)
    {
        return dynamic_cast<T*>(&component);
    }
    template <class T>
    static std::size_t TypeSlot()
    {
        return CastTable::Slot<T>();
    }
    template <class T>
    const TypeIndex& IndexOf() const
    {
        const std::size_t slot = TypeSlot<T>();
        if (slot < _typeIndexes.size() && _typeIndexes[slot]) {
            return *_typeIndexes[slot];
        }
        return BuildIndex(slot, &CastTo<T>);
    }
    const TypeIndex& BuildIndex(std::size_t slot, CastFunction cast) const;
    /// The part of `component` the index's type stands for, or null; cast once per dynamic type.
    static void* Match(Component& component, std::size_t slot, const TypeIndex& index);
    void IndexComponent(Component& component);

    void Refresh(SceneObject& object);
    void BecameActive(SceneObject& object);
    void BecameInactive(SceneObject& object);
    void Wake(Component& component);
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void SetScene(SceneObject& object, Scene* scene);
    void StartIfNeeded(Component& component);

    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    Scene* _persistent = nullptr;
    std::vector<Component*> _components;
    /// Beside each of _components: the frame hooks its type overrides (none once destroyed).
    std::vector<std::uint8_t> _frameHooks;
    std::size_t _componentHoles = 0;
    std::vector<Handle<Object>> _pendingDestroy;
    std::vector<std::unique_ptr<Object>> _graveyard;
    std::vector<std::unique_ptr<Scene>> _sceneGraveyard;
    RoutineScheduler _routines;
    int _constructionDepth = 0;
    /// A component became live that has not started yet.
    bool _startsPending = false;
    mutable std::vector<std::unique_ptr<TypeIndex>> _typeIndexes;
};

template <class T>
std::vector<T*> World::FindObjectsOfType() const
{
    std::vector<T*> found;
    FindObjectsOfType(found);
    return found;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& found) const
{
    using Plain = std::remove_cv_t<T>;
    found.clear();
    for (const TypeMatch& match : IndexOf<Plain>().members) {
        const Component* c = match.component;
        if (c->_destroyed) {
            continue;
        }
        const SceneObject& object = c->GetSceneObject();
        if (!object.ActiveInHierarchy() || !object.GetScene() || !object.GetScene()->IsLoaded()) {
            continue;
        }
        found.push_back(static_cast<Plain*>(match.target));
    }
}

/// Shorthands on the current world.
template <class T>
std::vector<T*> FindObjectsOfType()
{
    return World::Current().FindObjectsOfType<T>();
}
template <class T>
void FindObjectsOfType(std::vector<T*>& found)
{
    World::Current().FindObjectsOfType(found);
}
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);
void MarkPersistent(SceneObject& object);

} // namespace Engine
