/*
 * Builds triangle meshes for a faceted gem and a flat grid, sums face normals into vertex normals,
 * and turns short text forms into shared meshes. Parse splits the text into a name and numbers,
 * checks them with ParseNumbers and IsCount, then calls Gem or Plane; other names go to
 * Mesh::Parse. No state is kept between calls.
 */
#include "engine/render/MeshShapes.h"

#include "engine/core/FloatChars.h"
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine::MeshShapes {
namespace {

// A triangle with its own corners, turned so it faces away from the origin (the gem is convex round it).
void AddOutwardTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c)
{
    // The corner sum is three times the centroid, so a negative dot product means the normal
    // points back towards the origin. Swapping two corners reverses the winding. The test needs
    // the origin inside the shape.
    if (Dot(Cross(b - a, c - a), a + b + c) < 0.0f) {
        std::swap(b, c);
    }
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// Spaces and commas are interchangeable and may repeat, so "1,,2" gives two numbers. Empty text
// succeeds with none, which leaves the count for the caller to check.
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
        if (error != std::errc{} || !std::isfinite(value)) {
            return false;
        }
        numbers.push_back(value);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return true;
}

// Counts from content: whole numbers, and few enough that a typo cannot ask for a billion triangles.
bool IsCount(float value, float least) { return value == std::floor(value) && value >= least && value <= 256.0f; }

} // namespace

Mesh Gem(float radius, float height, int facets)
{
    facets = std::max(facets, 3);
    // A height of 1 puts the table at 0.5, the girdle at 0.15 and the point at -0.5, which keeps
    // the origin inside as AddOutwardTriangle needs.
    const float top = height * 0.5f;
    const float girdle = top - height * 0.35f;
    const float bottom = -top;
    const float tableRadius = radius * 0.55f;
    auto ring = [&](float r, float y, int i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(facets);
        return Vec3{std::cos(a) * r, y, std::sin(a) * r};
    };
    Mesh mesh;
    // Each facet adds one table, two crown and one pavilion triangle, so 8 facets give 32
    // triangles and 96 vertices.
    for (int i = 0; i < facets; ++i) {
        const Vec3 t0 = ring(tableRadius, top, i), t1 = ring(tableRadius, top, i + 1);
        const Vec3 g0 = ring(radius, girdle, i), g1 = ring(radius, girdle, i + 1);
        AddOutwardTriangle(mesh, Vec3{0.0f, top, 0.0f}, t0, t1);
        AddOutwardTriangle(mesh, t0, g0, g1);
        AddOutwardTriangle(mesh, t0, g1, t1);
        AddOutwardTriangle(mesh, g0, Vec3{0.0f, bottom, 0.0f}, g1);
    }
    return mesh;
}

Mesh Plane(float width, float depth, int divisions)
{
    divisions = std::max(divisions, 1);
    const int side = divisions + 1;
    Mesh mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(side * side));
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            mesh.vertices.push_back({width * (static_cast<float>(column) / static_cast<float>(divisions) - 0.5f), 0.0f,
                                     depth * (static_cast<float>(row) / static_cast<float>(divisions) - 0.5f)});
        }
    }
    // Vertices lie row by row: with 2 divisions a side has 3, and at(1, 0) is 3.
    auto at = [&](int row, int column) { return static_cast<std::uint32_t>(row * side + column); };
    for (int row = 0; row < divisions; ++row) {
        for (int column = 0; column < divisions; ++column) {
            const std::uint32_t a = at(row, column), b = at(row, column + 1), c = at(row + 1, column + 1),
                                d = at(row + 1, column);
            // x then z is clockwise seen from above, so go the other way round.
            mesh.indices.insert(mesh.indices.end(), {a, d, c, a, c, b});
        }
    }
    return mesh;
}

std::vector<Vec3> VertexNormals(const Mesh& mesh)
{
    std::vector<Vec3> normals(mesh.vertices.size(), Vec3::Zero);
    // Indices are not checked against the vertex count, so they must be in range; an incomplete
    // triple at the end is skipped.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The cross product's length is twice the area, which is the weight wanted.
        const Vec3 face = Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        n = n.Normalized();
    }
    return normals;
}

std::shared_ptr<const Mesh> Parse(std::string_view text)
{
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        close + 1 != text.size()) {
        return Mesh::Parse(text);
    }
    std::string_view name = text.substr(0, open);
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    // From here on a bad argument gives null instead of falling through to Mesh::Parse.
    if (name != "gem" && name != "plane") {
        return Mesh::Parse(text);
    }
    std::vector<float> n;
    // The size limits matter beyond validation: n[0] and n[1] are read below without another
    // check.
    if (!ParseNumbers(text.substr(open + 1, close - open - 1), n) || n.size() < 2 || n.size() > 3 ||
        !std::all_of(n.begin(), n.end(), [](float v) { return v > 0.0f; })) {
        return nullptr;
    }
    if (name == "gem") {
        if (n.size() == 3 && !IsCount(n[2], 3.0f)) {
            return nullptr;
        }
        // With two numbers the default facet count applies. The cast loses nothing, since IsCount
        // has accepted only whole numbers from 3 to 256.
        return std::make_shared<const Mesh>(n.size() == 2 ? Gem(n[0], n[1]) : Gem(n[0], n[1], static_cast<int>(n[2])));
    }
    if (n.size() == 3 && !IsCount(n[2], 1.0f)) {
        return nullptr;
    }
    return std::make_shared<const Mesh>(n.size() == 2 ? Plane(n[0], n[1]) : Plane(n[0], n[1], static_cast<int>(n[2])));
}

} // namespace Engine::MeshShapes
