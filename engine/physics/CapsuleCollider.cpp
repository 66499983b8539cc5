/*
 * Stores a capsule's measurements and calls ShapeChanged after each write, so the physics world is
 * told once the new value is in place.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/FieldVisitor.h"

namespace Engine {

void CapsuleCollider::SetCenter(Vec3 center)
{
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius)
{
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height)
{
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    // Clamped to a real axis: -1 becomes 0 and 5 becomes 2.
    _direction = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    ShapeChanged();
}

void CapsuleCollider::Fields(FieldVisitor& v)
{
    Collider::Fields(v);
    v.Field("center", _center);
    v.Field("radius", _radius);
    v.Field("height", _height);
    v.Field("direction", _direction);
}

} // namespace Engine
