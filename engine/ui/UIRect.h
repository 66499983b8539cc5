#pragma once

#include "engine/math/Vec2.h"

namespace Engine {

/// An axis-aligned rectangle: lower-left corner and size, y up.
struct UIRect {
    Vec2 min;
    Vec2 size;

    constexpr Vec2 Max() const { return min + size; }
    constexpr Vec2 Center() const { return min + size * 0.5f; }
    /// Edges included.
    constexpr bool Contains(Vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

} // namespace Engine
