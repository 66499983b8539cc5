#pragma once

#include "engine/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

/// Triangle geometry for mesh colliders: positions in the object's local space (metres) and three
/// indices per triangle, wound counter-clockwise seen from outside. Colliders share one mesh through
/// std::shared_ptr<const Mesh>, so a level full of the same stair builds its collision data once.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }

    /// The corners of the mesh's convex hull that a moving mesh collider collides with: the hull's own
    /// corners, thinned to at most `maxPoints` spread as evenly as they can be (a ring's hull keeps its
    /// rim). Each contact test walks every point, so fewer is cheaper: 24 rather than 48 corners take
    /// a fifth off Bullet's step of 60 rings on a staircase, and the ring still rests where it looks.
    std::vector<Vec3> HullPoints(std::size_t maxPoints = 24) const;

    /// An axis-aligned box centred on the origin.
    static Mesh Box(Vec3 size = Vec3::One);
    /// A ring lying in the xz plane around the y axis: `radius` from the centre to the middle of the
    /// tube, `tube` the tube's radius (a ring of the toy: 0.3 and 0.05). `segments` go round the ring,
    /// `sides` round the tube.
    static Mesh Torus(float radius, float tube, int segments = 24, int sides = 12);
    /// A closed cylinder along the y axis, centred on the origin.
    static Mesh Cylinder(float radius, float height, int segments = 24);
    /// A UV sphere centred on the origin: `segments` round the equator, `rings` from pole to pole.
    static Mesh Sphere(float radius, int segments = 24, int rings = 12);

    /// Builds a mesh from the short form content files use: "box(sx,sy,sz)", "torus(radius,tube)",
    /// "torus(radius,tube,segments,sides)", "cylinder(radius,height)", "sphere(radius)". Null when the
    /// text names no known shape or its numbers do not fit it.
    static std::shared_ptr<const Mesh> Parse(std::string_view text);
};

} // namespace Engine
