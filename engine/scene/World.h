#pragma once

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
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

    /// Every component implementing T on objects active in hierarchy in loaded scenes; a fresh list.
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    /// The same search into `found`, emptied first: a list kept or borrowed by the caller (SnapshotList)
    /// allocates nothing once it has grown.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found) const;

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
    std::size_t _componentHoles = 0;
    std::vector<Handle<Object>> _pendingDestroy;
    std::vector<std::unique_ptr<Object>> _graveyard;
    std::vector<std::unique_ptr<Scene>> _sceneGraveyard;
    RoutineScheduler _routines;
    int _constructionDepth = 0;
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
    found.clear();
    for (Component* c : _components) {
        if (!c || c->_destroyed) {
            continue;
        }
        const SceneObject& object = c->GetSceneObject();
        if (!object.ActiveInHierarchy() || !object.GetScene() || !object.GetScene()->IsLoaded()) {
            continue;
        }
        if (T* t = dynamic_cast<T*>(c)) {
            found.push_back(t);
        }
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
