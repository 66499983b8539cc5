/*
 * Builds triangle meshes for simple solids, reads them from short text such as "box(1, 2, 1)", and
 * reduces a mesh to a limited set of convex hull corners. Parse splits the text into a name and
 * numbers and calls the matching builder. The builders add vertices and then index them, mainly
 * through AddQuad, with triangles counter-clockwise from outside. HullPoints uses the vertices
 * alone and ignores the indices.
 */
#include "engine/physics/Mesh.h"

#include "engine/core/FloatChars.h"
#include "engine/math/MathUtil.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Engine {
namespace {

// Quad a-b-c-d (counter-clockwise from outside) as two triangles.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    // Both triangles share the a-c diagonal and turn the same way: corners 0, 1, 2, 3 give 0, 1, 2
    // and 0, 2, 3.
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Runs of spaces and commas count as one separator, and text with no numbers succeeds and adds
// none. On failure the numbers read so far stay in the list.
bool ParseNumbers(std::string_view text, std::vector<float>& numbers)
{
    while (!text.empty()) {
        while (!text.empty() && (text.front() == ' ' || text.front() == ',')) {
            text.remove_prefix(1);
        }
        if (text.empty()) {
            break;
        }
        float value = 0.0f;
        auto [end, error] = FloatFromChars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{}) {
            return false;
        }
        numbers.push_back(value);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return true;
}

} // namespace

std::vector<Vec3> Mesh::HullPoints(std::size_t maxPoints) const
{
    std::vector<Vec3> corners;
    // Fewer than four points cannot enclose a volume, so the result is empty.
    if (vertices.size() < 4) {
        return corners;
    }
    btConvexHullComputer hull;
    // Bullet reads the floats in place, stepping by sizeof(Vec3), so x, y and z must stay
    // consecutive floats in Vec3. The two zeros ask for a hull that is not shrunk.
    if (hull.compute(&vertices[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(vertices.size()), 0, 0) < 0) {
        return corners;
    }
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        corners.push_back({static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())});
    }
    // A limit below four is ignored and the full set of corners is returned.
    if (corners.size() <= maxPoints || maxPoints < 4) {
        return corners;
    }
    // Farthest-point thinning: start from the corner farthest from the centre, then keep taking the
    // corner farthest from everything taken so far.
    Vec3 centre = Vec3::Zero;
    for (Vec3 c : corners) {
        centre += c;
    }
    centre /= static_cast<float>(corners.size());
    // Used twice: first for squared distances from the centre, to pick the start, then for squared
    // distances to the closest kept corner.
    std::vector<float> nearest(corners.size(), 0.0f);
    std::size_t next = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        nearest[i] = (corners[i] - centre).SqrLength();
        if (nearest[i] > nearest[next]) {
            next = i;
        }
    }
    // The centre is not a kept point, so its distances must go; the maximum lets the first corner
    // taken set each entry.
    std::fill(nearest.begin(), nearest.end(), std::numeric_limits<float>::max());
    std::vector<Vec3> kept;
    kept.reserve(maxPoints);
    // Comparing with the corner just taken is enough, as nearest already holds the minimum over
    // the earlier ones. For points at 0, 1, 4 and 10 on a line, 10 is taken first and leaves 100,
    // 81, 36, 0, so 0 is next; that leaves 0, 1, 16, 0, so 4 follows.
    while (kept.size() < maxPoints) {
        const Vec3 taken = corners[next];
        kept.push_back(taken);
        std::size_t farthest = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            nearest[i] = std::min(nearest[i], (corners[i] - taken).SqrLength());
            if (nearest[i] > nearest[farthest]) {
                farthest = i;
            }
        }
        next = farthest;
    }
    return kept;
}

Mesh Mesh::Box(Vec3 size)
{
    const Vec3 h = size * 0.5f;
    Mesh mesh;
    // Four corners per face so each face keeps its own winding.
    struct Face {
        Vec3 normal, u, v;
    };
    const Face faces[] = {
        {Vec3::Right, Vec3::Back, Vec3::Up},   {Vec3::Left, Vec3::Forward, Vec3::Up},
        {Vec3::Up, Vec3::Right, Vec3::Back},   {Vec3::Down, Vec3::Right, Vec3::Forward},
        {Vec3::Forward, Vec3::Right, Vec3::Up}, {Vec3::Back, Vec3::Left, Vec3::Up},
    };
    for (const Face& f : faces) {
        // Read before the insert, so it is the index of this face's first corner: 0, 4, 8 and so
        // on up to 20.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const Vec3 c = Scale(f.normal, h);
        const Vec3 u = Scale(f.u, h);
        const Vec3 v = Scale(f.v, h);
        mesh.vertices.insert(mesh.vertices.end(), {c - u - v, c + u - v, c + u + v, c - u + v});
        // Keep the winding counter-clockwise seen from outside whatever the (u, v) handedness.
        if (Dot(Cross(f.u, f.v), f.normal) > 0.0f) {
            AddQuad(mesh, base, base + 1, base + 2, base + 3);
        } else {
            AddQuad(mesh, base, base + 3, base + 2, base + 1);
        }
    }
    return mesh;
}

// The ring lies flat around the vertical axis. radius reaches to the middle of the tube and tube
// is the tube's own radius, so 1 and 0.25 give a ring from 0.75 to 1.25.
Mesh Mesh::Torus(float radius, float tube, int segments, int sides)
{
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mesh mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(segments * sides));
    for (int i = 0; i < segments; ++i) {
        const float around = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 out{std::cos(around), 0.0f, std::sin(around)};
        for (int j = 0; j < sides; ++j) {
            const float turn = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(sides);
            mesh.vertices.push_back(out * (radius + tube * std::cos(turn)) + Vec3::Up * (tube * std::sin(turn)));
        }
    }
    // The remainders join the last segment and side back to the first: with 4 segments and 3
    // sides, at(1, 2) is 5 and at(4, 3) is 0.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>((i % segments) * sides + (j % sides)); };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            AddQuad(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments)
{
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    Mesh mesh;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 rim{std::cos(a) * radius, 0.0f, std::sin(a) * radius};
        mesh.vertices.push_back(rim + Vec3::Down * half);
        mesh.vertices.push_back(rim + Vec3::Up * half);
    }
    // The rim takes two vertices per segment, bottom then top, so with 8 segments the cap centres
    // are 16 and 17.
    const auto bottom = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(Vec3::Down * half);
    mesh.vertices.push_back(Vec3::Up * half);
    const std::uint32_t top = bottom + 1;
    for (int i = 0; i < segments; ++i) {
        const auto b0 = static_cast<std::uint32_t>(2 * i);
        const auto b1 = static_cast<std::uint32_t>(2 * ((i + 1) % segments));
        AddQuad(mesh, b0, b0 + 1, b1 + 1, b1);
        // The caps are fans around their centres, listed in opposite directions so that each faces
        // outward.
        mesh.indices.insert(mesh.indices.end(), {top, b1 + 1, b0 + 1, bottom, b0, b1});
    }
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings)
{
    segments = std::max(segments, 3);
    // With a single ring there would be only the two poles and no surface between them.
    rings = std::max(rings, 2);
    Mesh mesh;
    // Both poles are included, so 4 rings of 8 segments make 40 vertices. A pole row repeats
    // practically one point, which leaves one triangle of each quad there with almost no area.
    for (int r = 0; r <= rings; ++r) {
        const float polar = Pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            mesh.vertices.push_back(Vec3{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)} *
                                    radius);
        }
    }
    // Only the segment wraps; rows end at the poles and never join up.
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * segments + (s % segments)); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            AddQuad(mesh, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    }
    return mesh;
}

// Returns null for missing brackets, an unreadable or non-positive number, an unknown name or a
// wrong count of numbers.
std::shared_ptr<const Mesh> Mesh::Parse(std::string_view text)
{
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return nullptr;
    }
    std::string_view name = text.substr(0, open);
    // Allows "box (1 1 1)"; a space before the name is kept and makes it unknown.
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    std::vector<float> n;
    if (!ParseNumbers(text.substr(open + 1, close - open - 1), n)) {
        return nullptr;
    }
    auto positive = [&] { return std::all_of(n.begin(), n.end(), [](float v) { return v > 0.0f; }); };
    // An empty list passes this test, so "box()" is turned down by the counts below.
    if (!positive()) {
        return nullptr;
    }
    if (name == "box" && n.size() == 3) {
        return std::make_shared<const Mesh>(Box({n[0], n[1], n[2]}));
    }
    if (name == "torus" && (n.size() == 2 || n.size() == 4)) {
        // Two numbers leave segments and sides at their defaults. Given counts lose their fraction
        // and Torus raises them to at least 3, so 2.9 becomes 2 and then 3.
        return n.size() == 2 ? std::make_shared<const Mesh>(Torus(n[0], n[1]))
                             : std::make_shared<const Mesh>(Torus(n[0], n[1], static_cast<int>(n[2]), static_cast<int>(n[3])));
    }
    if (name == "cylinder" && n.size() == 2) {
        return std::make_shared<const Mesh>(Cylinder(n[0], n[1]));
    }
    if (name == "sphere" && n.size() == 1) {
        return std::make_shared<const Mesh>(Sphere(n[0]));
    }
    return nullptr;
}

} // namespace Engine
