#pragma once

#include "engine/routine/FrameRoutine.h"
#include "engine/scene/CastTable.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <type_traits>

namespace Engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

/// Behaviour attached to a scene object. The engine calls the hooks below; game code overrides them.
///
/// Order for one component: Awake (inside AddComponent when the object is active in hierarchy, else the
/// first time it becomes so), OnEnable (when enabled and active), Start (once, before its first
/// FixedUpdate or Update), then FixedUpdate / Update / LateUpdate every step and frame, OnDisable when it
/// stops being enabled and active, OnDestroy at destruction (only if it was ever awake).
class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const;

    /// The component's own flag; it runs only while this is set and its object is active in hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }

    /// Starts a frame routine hosted by this component: its first pass runs inside this call. It ends on
    /// its own, when stopped through the handle, when this component is destroyed or when its object is
    /// deactivated (disabling the component alone does not stop it).
    RoutineHandle StartRoutine(FrameRoutine routine);
    /// Stopping an ended or empty routine is harmless.
    void StopRoutine(RoutineHandle& routine);
    void StopAllRoutines();

    /// First component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;

    /// This component as a T, or null: dynamic_cast's answer, worked out once per dynamic type and kept
    /// (lookups ask it of every component they pass, every frame).
    template <class T>
    T* As() const;

    /// Declares the fields content files may set; a derived type calls its base's Fields first.
    virtual void Fields(FieldVisitor& v) {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics: this object's collider or body began touching a trigger (or is one).
    virtual void OnTriggerEnter(Collider& other) {}
    /// Physics: this object's collider or body began touching a solid collider.
    virtual void OnCollisionEnter(const Collision& collision) {}

private:
    friend class World;
    friend class SceneObject;
    friend class ContactDispatch;

    SceneObject* _object = nullptr;
    /// Its dynamic type's casts, once it is attached (before that, and while it is built, dynamic_cast).
    CastTable* _casts = nullptr;
    std::size_t _worldIndex = 0;
    bool _enabled = true;
    bool _awakened = false;
    bool _started = false;
    bool _live = false;
    bool _destroyed = false;
};

} // namespace Engine

#include "engine/scene/SceneObject.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const
{
    return _object->GetComponent<T>();
}

template <class T>
T* Component::As() const
{
    using Plain = std::remove_cv_t<T>;
    auto* self = const_cast<Component*>(this);
    if (!_casts) {
        return dynamic_cast<Plain*>(self);
    }
    const std::size_t slot = CastTable::Slot<Plain>();
    std::ptrdiff_t offset = _casts->Offset(slot);
    char* const base = reinterpret_cast<char*>(self);
    if (offset == CastTable::Unknown) {
        Plain* cast = dynamic_cast<Plain*>(self);
        offset = cast ? reinterpret_cast<char*>(cast) - base : CastTable::NoMatch;
        _casts->Set(slot, offset);
    }
    return offset == CastTable::NoMatch ? nullptr : reinterpret_cast<Plain*>(base + offset);
}

template <class T>
T* CastComponent(const Component& component)
{
    return component.As<T>();
}

} // namespace Engine
