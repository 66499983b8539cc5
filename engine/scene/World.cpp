/*
 * Owns the scenes and drives the life of their objects and components: attaching, waking,
 * enabling, starting, the per-frame passes and destruction. Components are owned by their objects
 * but also registered in _components, with their hook bits in _frameHooks at the same index and
 * their matches in the type indexes. Destruction has two stages: TearDown runs the last hooks and
 * empties the component's slot, then ReleaseDestroyed frees the memory and closes the gaps.
 * Because hooks can change the hierarchy at any moment, state flags are written before a hook is
 * called and checked again after it.
 */
#include "engine/scene/World.h"

#include "engine/log/Log.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/SnapshotList.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {

World* g_world = nullptr;

// Snapshots keep iteration safe while lifecycle calls add, remove or destroy objects and components.
SnapshotList<Handle<Component>> SnapshotComponents(const SceneObject& object)
{
    // Handles, not pointers: an entry destroyed during the walk reads as null and is skipped, and
    // one added during the walk is not visited.
    return SnapshotList<Handle<Component>>([&](std::vector<Handle<Component>>& list) {
        for (const auto& c : object.Components()) {
            list.emplace_back(c.get());
        }
    });
}

SnapshotList<Handle<SceneObject>> SnapshotChildren(const Transform& transform)
{
    // SnapshotList cannot be copied, so it must be returned as a temporary, which is built
    // directly in the caller's loop.
    return SnapshotList<Handle<SceneObject>>([&](std::vector<Handle<SceneObject>>& list) {
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            list.emplace_back(&transform.GetChild(i).GetSceneObject());
        }
    });
}

} // namespace

World::World()
{
    // Being created first, this scene sits at the front of _scenes, so the destructor, which
    // unloads from the back, reaches it last.
    _persistent = &CreateScene("DontDestroyOnLoad");
    _active = &CreateScene("Untitled");
    g_world = this;
}

World::~World()
{
    _routines.StopAll();
    // Tear down scene by scene so OnDestroy runs while everything else still exists.
    while (!_scenes.empty()) {
        UnloadScene(*_scenes.back());
    }
    ReleaseDestroyed();
    // A world constructed later has replaced g_world, and must stay current when this one goes.
    if (g_world == this) {
        g_world = nullptr;
    }
}

World& World::Current()
{
    assert(g_world && "no world exists");
    return *g_world;
}

bool World::Exists() { return g_world != nullptr; }

std::vector<Scene*> World::LoadedScenes() const
{
    std::vector<Scene*> list;
    for (const auto& s : _scenes) {
        if (s->IsLoaded()) {
            list.push_back(s.get());
        }
    }
    return list;
}

Scene* World::FindScene(const std::string& name) const
{
    // Scenes still loading are searched too, and the earliest created wins when names repeat.
    for (const auto& s : _scenes) {
        if (s->Name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene& World::CreateScene(std::string name, bool loaded)
{
    _scenes.push_back(std::make_unique<Scene>(std::move(name)));
    _scenes.back()->_loaded = loaded;
    return *_scenes.back();
}

void World::SetActiveScene(Scene& scene) { _active = &scene; }

void World::FinishLoading(Scene& scene) { scene._loaded = true; }

void World::UnloadScene(Scene& scene)
{
    // DestroyImmediate detaches each root, which is what ends this loop. A root added to the scene
    // by an OnDestroy is picked up as well.
    while (!scene._roots.empty()) {
        DestroyImmediate(*scene._roots.back());
    }
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) {
        return;
    }
    // The scene is parked, not freed, because torn-down objects in _graveyard still point to it
    // through _scene.
    _sceneGraveyard.push_back(std::move(*it));
    _scenes.erase(it);
    if (_active == &scene) {
        _active = nullptr;
        // There is no break, so the last scene in the list other than the persistent one becomes
        // active. The persistent scene is chosen only when no other is left.
        for (const auto& s : _scenes) {
            if (s.get() != _persistent) {
                _active = s.get();
            }
        }
        if (!_active && !_scenes.empty()) {
            _active = _persistent;
        }
    }
    if (_persistent == &scene) {
        _persistent = nullptr;
    }
}

SceneObject& World::CreateObject(std::string name, Transform* parent, Scene* scene)
{
    auto object = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *object;
    // A parent decides the scene, so `scene` counts only for a root. The active flag can be set
    // directly, without Refresh, because a new object has no components to wake.
    if (parent) {
        SceneObject& parentObject = parent->GetSceneObject();
        ref._parent = &parentObject;
        ref._scene = parentObject._scene;
        ref._activeInHierarchy = parentObject._activeInHierarchy;
        parentObject._children.push_back(std::move(object));
    } else {
        Scene& target = scene ? *scene : ActiveScene();
        ref._scene = &target;
        ref._activeInHierarchy = true;
        target._roots.push_back(std::move(object));
    }
    return ref;
}

Component& World::Attach(SceneObject& object, std::unique_ptr<Component> component)
{
    Component& ref = *component;
    ref._object = &object;
    // This index is the component's slot in both _components and _frameHooks, so the two lists
    // must grow and shrink together.
    ref._worldIndex = _components.size();
    ref._casts = &CastTable::Of(typeid(ref));
    _components.push_back(&ref);
    _frameHooks.push_back(FrameHooks::Of(typeid(ref)));
    IndexComponent(ref);
    // The object takes ownership before Wake, so an Awake that searches its own object finds this
    // component.
    object._components.push_back(std::move(component));
    // Under an inactive object Awake waits until the object becomes active. Inside a construction
    // scope it waits for Activate.
    if (object._activeInHierarchy && _constructionDepth == 0) {
        Wake(ref);
    }
    return ref;
}

void World::ReserveRoom(SceneObject& object, std::size_t components, std::size_t children)
{
    // The counts are added to what is there: with 2 components and room asked for 3 more, capacity
    // becomes at least 5.
    object._components.reserve(object._components.size() + components);
    object._children.reserve(object._children.size() + children);
}

void World::Wake(Component& component)
{
    // The id is copied first because Awake may destroy the component, and the check afterwards
    // must not depend on it.
    ObjectId id = component.Id();
    if (!component._awakened) {
        // Set before the call, so an Awake that switches its own object off and on does not run a
        // second time.
        component._awakened = true;
        component.Awake();
        if (!Object::IsAlive(id)) {
            return;
        }
    }
    // _live marks the span between OnEnable and OnDisable. All conditions are read after Awake,
    // which may have disabled the component or its object.
    if (component._enabled && !component._live && component.GetSceneObject()._activeInHierarchy) {
        component._live = true;
        _startsPending = _startsPending || !component._started;
        component.OnEnable();
    }
}

void World::SetEnabled(Component& component, bool enabled)
{
    if (component._enabled == enabled || component._destroyed) {
        component._enabled = enabled;
        return;
    }
    component._enabled = enabled;
    // Only the flag is stored here; Wake reads it when the object becomes active.
    if (!component._awakened || !component.GetSceneObject()._activeInHierarchy) {
        return;
    }
    // A disabled component that enables itself in its own Awake gets OnEnable here, and _live then
    // keeps Wake from calling it again.
    if (enabled && !component._live) {
        component._live = true;
        _startsPending = _startsPending || !component._started;
        component.OnEnable();
    } else if (!enabled && component._live) {
        component._live = false;
        component.OnDisable();
    }
}

void World::SetActive(SceneObject& object, bool active)
{
    if (object._destroyed) {
        return;
    }
    object._activeSelf = active;
    Refresh(object);
}

void World::Refresh(SceneObject& object)
{
    // Hooks run only when the combined state flips. Under an inactive parent, SetActive(true)
    // changes _activeSelf but `now` stays false, so nothing runs until the parent is activated.
    bool parentActive = object._parent ? object._parent->_activeInHierarchy : true;
    bool now = object._activeSelf && parentActive;
    if (now == object._activeInHierarchy) {
        return;
    }
    object._activeInHierarchy = now;
    if (now) {
        BecameActive(object);
    } else {
        BecameInactive(object);
    }
}

void World::BecameActive(SceneObject& object)
{
    // In a construction scope no component is woken, but the children below still get their flags.
    if (_constructionDepth == 0) {
        Handle<SceneObject> self(&object);
        for (const auto& handle : SnapshotComponents(object)) {
            if (Component* c = handle.Get()) {
                Wake(*c);
            }
            // An Awake or OnEnable may have switched its own object off again, or destroyed it.
            if (!self || !object._activeInHierarchy) {
                return;
            }
        }
    }
    for (const auto& handle : SnapshotChildren(object.GetTransform())) {
        if (SceneObject* child = handle.Get()) {
            // Refresh takes the child's own flag into account, so a child that was switched off
            // stays off and its subtree is not walked.
            Refresh(*child);
        }
        if (!object._activeInHierarchy) {
            return;
        }
    }
}

void World::BecameInactive(SceneObject& object)
{
    for (const auto& handle : SnapshotComponents(object)) {
        Component* c = handle.Get();
        // Components that were disabled or never woken are not live and get no OnDisable. The flag
        // drops before the call, so a nested deactivation cannot repeat it.
        if (c && c->_live) {
            c->_live = false;
            c->OnDisable();
        }
        if (object._activeInHierarchy) {
            return; // switched back on from inside OnDisable; that call has done the rest
        }
    }
    _routines.StopOnObject(object);
    for (const auto& handle : SnapshotChildren(object.GetTransform())) {
        if (SceneObject* child = handle.Get()) {
            Refresh(*child);
        }
    }
}

void World::Activate(SceneObject& root)
{
    // Built inside a construction scope: flags are set, nobody is awake yet.
    if (!root._activeInHierarchy) {
        return;
    }
    // Refresh would do nothing here, since _activeInHierarchy is already true and there is no
    // flip. This walk therefore wakes components directly and leaves the flags alone.
    Handle<SceneObject> self(&root);
    for (const auto& handle : SnapshotComponents(root)) {
        if (Component* c = handle.Get()) {
            Wake(*c);
        }
        if (!self || !root._activeInHierarchy) {
            return;
        }
    }
    for (const auto& handle : SnapshotChildren(root.GetTransform())) {
        if (SceneObject* child = handle.Get()) {
            Activate(*child);
        }
        if (!self || !root._activeInHierarchy) {
            return;
        }
    }
}

void World::SetScene(SceneObject& object, Scene* scene)
{
    // Every object keeps its own scene pointer, so moving a root means rewriting the whole
    // subtree.
    object._scene = scene;
    for (auto& child : object._children) {
        SetScene(*child, scene);
    }
}

std::unique_ptr<SceneObject> World::Detach(SceneObject& object)
{
    // Takes the object out of the list that owns it and leaves _parent and _scene for the caller
    // to update. The caller must keep the result, as dropping it deletes the object. Null means
    // the list did not hold it.
    auto& siblings = object._parent ? object._parent->_children : object._scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == siblings.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays)
{
    if (object._destroyed || parent == object._parent) {
        return;
    }
    // Such a move would make the subtree own itself, cut off from every scene.
    if (parent && (parent == &object || parent->GetTransform().IsChildOf(object.GetTransform()))) {
        Log::Error("Cannot parent '" + object.Name() + "' under itself or one of its children");
        return;
    }
    // Read before detaching, while the old parent chain still gives the world placement.
    Vec3 position = object.GetTransform().Position();
    Quat rotation = object.GetTransform().Rotation();
    std::unique_ptr<SceneObject> owned = Detach(object);
    if (!owned) {
        return;
    }
    if (parent) {
        object._parent = parent;
        SetScene(object, parent->_scene);
        parent->_children.push_back(std::move(owned));
    } else {
        object._parent = nullptr;
        // The object becomes a root of the scene it was already in, so the subtree's scene
        // pointers stay as they are.
        object._scene->_roots.push_back(std::move(owned));
    }
    object.GetTransform().Changed();
    // With unrotated, unscaled parents, an object at world x = 12 moved under a parent at x = 5
    // gets local x = 7. Without the flag it keeps its old local value instead.
    if (worldPositionStays) {
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetRotation(rotation);
    }
    // The new parent may differ in activity. Hooks run last, so OnEnable already sees the final
    // parent and placement.
    Refresh(object);
}

void World::MarkPersistent(SceneObject& object)
{
    SceneObject* root = &object;
    // Ownership follows the tree, so the whole tree moves, not only the object asked for. Active
    // flags do not change and no hooks run.
    while (root->_parent) {
        root = root->_parent;
    }
    if (root->_scene == _persistent || root->_destroyed) {
        return;
    }
    std::unique_ptr<SceneObject> owned = Detach(*root);
    if (!owned) {
        return;
    }
    SetScene(*root, _persistent);
    _persistent->_roots.push_back(std::move(owned));
}

void World::Destroy(SceneObject& object)
{
    if (!object._destroyed) {
        // Only a handle is queued: the object stays active and keeps its hooks running until
        // RunDeferredDestroys.
        _pendingDestroy.emplace_back(static_cast<Object*>(&object));
    }
}

void World::Destroy(Component& component)
{
    if (!component._destroyed) {
        _pendingDestroy.emplace_back(static_cast<Object*>(&component));
    }
}

void World::TearDown(Component& component)
{
    if (component._destroyed) {
        return;
    }
    // Set first, so a destroy request made from the hooks below returns early and SetEnabled no
    // longer runs hooks.
    component._destroyed = true;
    if (component._live) {
        component._live = false;
        component.OnDisable();
    }
    _routines.StopHostedBy(component);
    // A component that never had its Awake gets no OnDestroy either.
    if (component._awakened) {
        component.OnDestroy();
    }
    // The slot is emptied, not erased: erasing would shift the slots under a running frame pass
    // and falsify the other components' _worldIndex.
    _components[component._worldIndex] = nullptr;
    _frameHooks[component._worldIndex] = 0;
    ++_componentHoles;
    component.Retire();
}

void World::TearDown(SceneObject& object)
{
    object._destroyed = true;
    for (const auto& handle : SnapshotComponents(object)) {
        if (Component* c = handle.Get()) {
            TearDown(*c);
        }
    }
    // Children are torn down after their parent's components but stay in _children. The top object
    // thus carries the memory of its whole subtree into the graveyard.
    for (const auto& handle : SnapshotChildren(object.GetTransform())) {
        if (SceneObject* child = handle.Get()) {
            TearDown(*child);
        }
    }
    object._activeInHierarchy = false;
    object.Retire();
}

void World::DestroyImmediate(SceneObject& object)
{
    if (object._destroyed) {
        return;
    }
    TearDown(object);
    if (std::unique_ptr<SceneObject> owned = Detach(object)) {
        // The memory stays until ReleaseDestroyed, so hooks still on the call stack can return
        // into their objects.
        _graveyard.push_back(std::move(owned));
    }
}

void World::DestroyImmediate(Component& component)
{
    if (component._destroyed) {
        return;
    }
    TearDown(component);
    auto& list = component.GetSceneObject()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        _graveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::StartIfNeeded(Component& component)
{
    if (component._started || !component._live) {
        return;
    }
    // Set before Start, so it runs at most once. A component disabled before its Start is passed
    // over, and enabling it again raises _startsPending.
    component._started = true;
    component.Start();
}

void World::RunStarts()
{
    // Nothing came to life unstarted since the last pass: no walk. One that does during this pass
    // raises the flag again for the next.
    if (!_startsPending) {
        return;
    }
    _startsPending = false;
    // The count is fixed up front: a component attached by a Start lies beyond it and waits for
    // the next pass. Indexing stays valid when that attach reallocates the list.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = _components[i]) {
            StartIfNeeded(*c);
        }
    }
}

void World::RunFixedUpdate()
{
    RunStarts();
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The hook bits are tested first, so components without this hook are never touched.
        // Torn-down slots hold 0 and drop out here too.
        if (!(_frameHooks[i] & FrameHooks::Fixed)) {
            continue;
        }
        Component* c = _components[i];
        if (c && c->_live && c->_started) {
            c->FixedUpdate();
        }
    }
}

void World::RunUpdate()
{
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!(_frameHooks[i] & FrameHooks::Frame)) {
            continue;
        }
        Component* c = _components[i];
        // No Start is run here, so a component that came to life after the last RunStarts gets no
        // Update before its Start.
        if (c && c->_live && c->_started) {
            c->Update();
        }
    }
}

void World::RunLateUpdate()
{
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!(_frameHooks[i] & FrameHooks::Late)) {
            continue;
        }
        Component* c = _components[i];
        // _live is read afresh, so a component disabled during Update gets no LateUpdate in the
        // same frame.
        if (c && c->_live && c->_started) {
            c->LateUpdate();
        }
    }
}

void World::RunDeferredDestroys()
{
    // OnDestroy may ask for more destruction; that joins this pass.
    for (std::size_t i = 0; i < _pendingDestroy.size(); ++i) {
        // A target destroyed since it was queued reads as null, both casts then give null, and the
        // entry is passed over.
        Object* target = _pendingDestroy[i].Get();
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            DestroyImmediate(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyImmediate(*component);
        }
    }
    _pendingDestroy.clear();
}

void* World::Match(Component& component, std::size_t slot, const TypeIndex& index)
{
    char* const base = reinterpret_cast<char*>(&component);
    CastTable& casts = component._casts ? *component._casts : CastTable::Of(typeid(component));
    std::ptrdiff_t offset = casts.Offset(slot);
    // The distance from a component to its T part is the same for all objects of one dynamic type,
    // so one cast serves them all. If it lands 16 bytes in, later ones return base + 16. Misses
    // are kept as well; 0 is a real offset, hence the separate Unknown and NoMatch.
    if (offset == CastTable::Unknown) {
        void* target = index.cast(component);
        offset = target ? static_cast<char*>(target) - base : CastTable::NoMatch;
        casts.Set(slot, offset);
    }
    return offset == CastTable::NoMatch ? nullptr : base + offset;
}

const World::TypeIndex& World::BuildIndex(std::size_t slot, CastFunction cast) const
{
    if (_typeIndexes.size() <= slot) {
        // Slots in between stay null: with 1 index, building slot 3 grows the list to 4 and leaves
        // 1 and 2 empty, which IndexComponent skips.
        _typeIndexes.resize(slot + 1);
    }
    _typeIndexes[slot] = std::make_unique<TypeIndex>();
    TypeIndex& index = *_typeIndexes[slot];
    index.cast = cast;
    for (Component* c : _components) {
        if (c) {
            if (void* target = Match(*c, slot, index)) {
                index.members.push_back({c, target});
            }
        }
    }
    return index;
}

void World::IndexComponent(Component& component)
{
    if (_typeIndexes.empty()) {
        return;
    }
    // Each index already built gains the new component here, so it needs no rebuilding after an
    // attach.
    for (std::size_t slot = 0; slot < _typeIndexes.size(); ++slot) {
        if (TypeIndex* index = _typeIndexes[slot].get()) {
            if (void* target = Match(component, slot, *index)) {
                index->members.push_back({&component, target});
            }
        }
    }
}

void World::ReleaseDestroyed()
{
    // Must not be called during a frame pass: the pass keeps its starting count, and closing the
    // gaps shortens the lists under it.
    if (_componentHoles > 0) {
        // Before the memory goes: the indexes still point at the destroyed components.
        for (const auto& index : _typeIndexes) {
            if (index) {
                std::erase_if(index->members, [](const TypeMatch& m) { return m.component->_destroyed; });
            }
        }
    }
    // Destructors of released objects never call back into the world, so this loop is stable.
    _graveyard.clear();
    _sceneGraveyard.clear();
    if (_componentHoles > 0) {
        // Live entries slide down in order: [A, null, C] becomes [A, C] and C's index goes from 2
        // to 1. `kept` never passes `i`, so no unread entry is overwritten.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (Component* c = _components[i]) {
                c->_worldIndex = kept;
                _components[kept] = c;
                _frameHooks[kept] = _frameHooks[i];
                ++kept;
            }
        }
        _components.resize(kept);
        _frameHooks.resize(kept);
        _componentHoles = 0;
    }
}

// Shorthands for the current world, which must exist. Destroy waits for the deferred pass, while
// DestroyImmediate runs the last hooks before it returns.
void Destroy(SceneObject& object) { World::Current().Destroy(object); }
void Destroy(Component& component) { World::Current().Destroy(component); }
void DestroyImmediate(SceneObject& object) { World::Current().DestroyImmediate(object); }
void DestroyImmediate(Component& component) { World::Current().DestroyImmediate(component); }
void MarkPersistent(SceneObject& object) { World::Current().MarkPersistent(object); }

} // namespace Engine
