#pragma once

#include "engine/math/Vec3.h"

#include <span>

namespace Engine {

class Transform;

/// An axis-aligned box, min and max corners in metres. What a renderer culls and sorts by.
struct Bounds {
    Vec3 min = Vec3::Zero;
    Vec3 max = Vec3::Zero;

    /// The smallest box holding every point; a zero box at the origin for none.
    static Bounds Of(std::span<const Vec3> points);

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    /// Inclusive on every face.
    bool Contains(Vec3 point) const;
    /// Grows the box just enough to hold the point.
    void Encapsulate(Vec3 point);

    /// The world-space box around this local box once placed by `transform` (its whole parent chain,
    /// scale included). Rotation makes it grow: it holds all eight moved corners.
    Bounds Transformed(const Transform& transform) const;
};

} // namespace Engine
