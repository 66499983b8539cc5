/*
 * Builds axis-aligned boxes by growing them: Of and Transformed both collapse a box onto their
 * first point, then let Encapsulate widen it for the rest.
 */
#include "engine/render/Bounds.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

Bounds Bounds::Of(std::span<const Vec3> points)
{
    if (points.empty()) {
        return {};
    }
    // Seeding from a real point keeps the origin out: x values 5 and 7 give 5 to 7, not 0 to 7.
    Bounds box{points.front(), points.front()};
    for (Vec3 p : points) {
        box.Encapsulate(p);
    }
    return box;
}

bool Bounds::Contains(Vec3 p) const
{
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

void Bounds::Encapsulate(Vec3 p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Bounds Bounds::Transformed(const Transform& transform) const
{
    Bounds box;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 choose max over min on x, y and z: corner 5 is max.x, min.y, max.z.
        const Vec3 local{(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
        const Vec3 world = transform.TransformPoint(local);
        if (corner == 0) {
            box = {world, world};
        } else {
            box.Encapsulate(world);
        }
    }
    return box;
}

} // namespace Engine
