#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// A capsule along one local axis: a cylinder with a half sphere on each end.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    /// Centre in the object's local space (metres, before scale).
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    /// Radius of the cylinder and the caps, metres before scale; default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// End to end, caps included, metres before scale; default 2. Never shorter than two radii.
    float Height() const { return _height; }
    void SetHeight(float height);
    /// The local axis the capsule lies along: 0 = x, 1 = y (default), 2 = z.
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    /// Content fields: isTrigger, center, radius, height, direction.
    void Fields(FieldVisitor& v) override;

protected:
    Vec3 _center = Vec3::Zero;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace Engine
