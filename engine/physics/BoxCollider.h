#pragma once

#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace Engine {

/// A box in the object's local space, scaled with the object.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    /// Centre of the box in the object's local space (metres, before scale).
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    /// Full edge lengths in local space; default 1 × 1 × 1.
    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);

    /// Content fields: isTrigger, center, size.
    void Fields(FieldVisitor& v) override;

protected:
    Vec3 _center = Vec3::Zero;
    Vec3 _size = Vec3::One;
};

} // namespace Engine
