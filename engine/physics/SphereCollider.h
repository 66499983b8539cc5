#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// A sphere in the object's local space; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    /// Centre in the object's local space (metres, before scale).
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    /// Metres before scale; default 0.5.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    /// Content fields: isTrigger, center, radius.
    void Fields(FieldVisitor& v) override;

protected:
    Vec3 _center = Vec3::Zero;
    float _radius = 0.5f;
};

} // namespace Engine
