#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;
template <class T>
class Handle;

/// Placement of a scene object relative to its parent (or the world for a root). World values are
/// derived from the chain of parents each time they are read, so they are never stale.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& GetSceneObject() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position)
    {
        _localPosition = position;
        Moved();
    }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation)
    {
        _localRotation = rotation;
        Moved();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale)
    {
        _localScale = scale;
        Moved();
    }
    /// Degrees.
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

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

    /// Whoever mirrors placements elsewhere (the physics world) watches the transforms whose changes
    /// matter to it and hears of only those: a watched transform whose local values, parent or
    /// object's layer change is listed once until the list is taken. `placement` watches the local
    /// values and parent, else only the parent and layer. Watching is for the transform's life.
    void Watch(bool placement);
    bool Watched() const { return _watchedPlacement || _watchedLayer; }
    bool WatchedPlacement() const { return _watchedPlacement; }
    /// The watched transforms changed since the last take, in the order they first changed, into
    /// `moved` (emptied first). Destroyed ones read as gone.
    static void TakeMoved(std::vector<Handle<SceneObject>>& moved);
    /// A change a watcher should hear of other than a placement (a new parent, a new layer).
    void Changed();

private:
    void Moved()
    {
        if (_watchedPlacement && !_listed) {
            List();
        }
    }
    void List();

    SceneObject& _owner;
    Vec3 _localPosition = Vec3::Zero;
    Quat _localRotation = Quat::Identity;
    Vec3 _localScale = Vec3::One;
    bool _watchedPlacement = false;
    bool _watchedLayer = false;
    bool _listed = false;
};

} // namespace Engine
