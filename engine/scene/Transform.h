#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <string_view>

namespace Engine {

class SceneObject;

/// Placement of a scene object relative to its parent (or the world for a root). World values are
/// derived from the chain of parents each time they are read, so they are never stale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& GetSceneObject() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation) { _localRotation = rotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }
    /// Degrees.
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { _localRotation = Quat::Euler(degrees); }

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// World scale, ignoring any skew a rotated parent with non-uniform scale would cause.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward; }
    Vec3 Up() const { return Rotation() * Vec3::Up; }
    Vec3 Right() const { return Rotation() * Vec3::Right; }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    /// Parent, or null for a root.
    Transform* Parent() const;
    /// Moves this object under `parent` (null: a root of its scene). With worldPositionStays the world
    /// placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;
    /// Descendant by a relative path of names separated by '/', or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    SceneObject& _owner;
    Vec3 _localPosition = Vec3::Zero;
    Quat _localRotation = Quat::Identity;
    Vec3 _localScale = Vec3::One;
};

} // namespace Engine
