#include "engine/physics/BoxCollider.h"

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

} // namespace Engine
