/*
 * Stores a box's centre and size, and reports each write through ShapeChanged, even when the value
 * is the same as before.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/FieldVisitor.h"

namespace Engine {

void BoxCollider::SetCenter(Vec3 center)
{
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vec3 size)
{
    _size = size;
    ShapeChanged();
}

void BoxCollider::Fields(FieldVisitor& v)
{
    Collider::Fields(v);
    v.Field("center", _center);
    v.Field("size", _size);
}

} // namespace Engine
