#pragma once

#include "engine/core/CacheAllocator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class Scene;
/// Tells the frame loop which hooks T overrides (FrameHooks.h).
template <class T>
void NoteFrameHooks();
/// The component as a T, or null (Component::As: dynamic_cast's answer, kept per dynamic type).
template <class T>
T* CastComponent(const Component& component);

/// A node of a scene: name, own active flag, physics layer, transform, components and children, all
/// owned by it. Active in hierarchy = its own flag and every ancestor's.
class SceneObject : public Object {
public:
    /// An object's own lists come from the block cache too, so one built again at a respawn reuses them.
    using ComponentList = std::vector<std::unique_ptr<Component>, CacheAllocator<std::unique_ptr<Component>>>;
    using ChildList = std::vector<std::unique_ptr<SceneObject>, CacheAllocator<std::unique_ptr<SceneObject>>>;

    explicit SceneObject(std::string name);
    ~SceneObject() override;

    /// Creates an object in the active scene, or as the last child of `parent`.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Runs OnEnable/OnDisable (and pending Awakes) for the whole subtree whose state changes.
    void SetActive(bool active);

    /// Physics layer, 0 to 31. A change takes effect from the next physics step.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    /// True from the moment its destruction began.
    bool IsDestroyed() const { return _destroyed; }

    /// Adds a component; see Component for when its hooks run.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// Adds an already built component (the content loader uses this).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// The same into `found`, emptied first, so a kept or borrowed list is reused.
    template <class T>
    void GetComponents(std::vector<T*>& found) const;
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const ComponentList& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyed = false;
    int _layer = 0;
    Scene* _scene = nullptr;
    SceneObject* _parent = nullptr;
    ChildList _children;
    ComponentList _components;
    Transform _transform;
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args)
{
    NoteFrameHooks<T>();
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const
{
    for (const auto& c : _components) {
        if (auto* t = CastComponent<T>(*c)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> found;
    GetComponents(found);
    return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& found) const
{
    found.clear();
    for (const auto& c : _components) {
        if (auto* t = CastComponent<T>(*c)) {
            found.push_back(t);
        }
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    if (!includeInactive && !_activeInHierarchy) {
        return found;
    }
    found = GetComponents<T>();
    for (const auto& child : _children) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const
{
    for (const SceneObject* o = this; o; o = o->_parent) {
        if (T* found = o->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Engine

#include "engine/scene/Component.h"
#include "engine/scene/FrameHooks.h"
