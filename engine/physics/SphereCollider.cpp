#include "engine/physics/SphereCollider.h"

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

} // namespace Engine
