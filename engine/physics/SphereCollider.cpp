/*
 * Stores a sphere's centre and radius; each setter assigns before calling ShapeChanged, so
 * whatever that triggers finds the new value.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/FieldVisitor.h"

namespace Engine {

void SphereCollider::SetCenter(Vec3 center)
{
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::Fields(FieldVisitor& v)
{
    Collider::Fields(v);
    v.Field("center", _center);
    v.Field("radius", _radius);
}

} // namespace Engine
