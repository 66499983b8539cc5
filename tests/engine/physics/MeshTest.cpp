/*
 * Checks the meshes built from short text forms, the sharing of one mesh between colliders that
 * name the same form, and the reduction of a ring's hull to fewer corners. Shapes are judged by
 * their bounding box and corner positions, not by exact vertex lists, so the way a shape is cut
 * into triangles can change without breaking most checks.
 */
#include "engine/physics/Mesh.h"
#include "engine/physics/MeshAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Engine::Mesh;
using Engine::Vec3;

struct Extent {
    Vec3 min, max;
};

Extent Bounds(const std::vector<Vec3>& points)
{
    // Starting from the first point gives a correct box wherever the points lie, but needs a list
    // that is not empty.
    Extent e{points.front(), points.front()};
    for (Vec3 p : points) {
        e.min = {std::min(e.min.x, p.x), std::min(e.min.y, p.y), std::min(e.min.z, p.z)};
        e.max = {std::max(e.max.x, p.x), std::max(e.max.y, p.y), std::max(e.max.z, p.z)};
    }
    return e;
}

TEST(Mesh, ShortFormsBuildTheShapeTheyName)
{
    const struct {
        const char* text;
        // For torus(0.3,0.05) the ring radius plus the tube radius gives 0.35 across x and z, and
        // the tube alone gives 0.05 in y. The optional third and fourth numbers set the
        // subdivision and leave the size as it is.
        Vec3 halfExtent;
    } cases[] = {
        {"box(1,2,3)", {0.5f, 1.0f, 1.5f}},
        {"torus(0.3,0.05)", {0.35f, 0.05f, 0.35f}},
        {"torus(0.3, 0.05, 8, 4)", {0.35f, 0.05f, 0.35f}},
        {"cylinder(0.5,2)", {0.5f, 1.0f, 0.5f}},
        {"sphere(0.25)", {0.25f, 0.25f, 0.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mesh = Mesh::Parse(c.text);
        ASSERT_TRUE(mesh);
        // Must stop the test on failure: with no indices, max_element would return the end, which
        // may not be dereferenced.
        ASSERT_GT(mesh->TriangleCount(), 0u);
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        // An index equal to the vertex count would already point past the last vertex.
        EXPECT_LT(*std::max_element(mesh->indices.begin(), mesh->indices.end()), mesh->vertices.size());
        const Extent e = Bounds(mesh->vertices);
        EXPECT_NEAR(e.max.x, c.halfExtent.x, 1e-4f);
        EXPECT_NEAR(e.max.y, c.halfExtent.y, 1e-4f);
        EXPECT_NEAR(e.max.z, c.halfExtent.z, 1e-3f);
        EXPECT_NEAR(e.min.y, -c.halfExtent.y, 1e-4f);
    }
    // 8 segments times 4 sides make 32, so the seams reuse their first vertices and add no
    // duplicates.
    EXPECT_EQ(Mesh::Parse("torus(0.3,0.05,8,4)")->vertices.size(), 32u);
    // In order: unknown shape, too few numbers, negative radius, not a number, no parentheses,
    // empty text.
    for (const char* bad : {"donut(1)", "box(1,2)", "sphere(-1)", "torus(0.3,x)", "sphere 1", ""}) {
        EXPECT_FALSE(Mesh::Parse(bad)) << bad;
    }
}

TEST(Mesh, CollidersNamingTheSameShortFormShareOneMeshForTheRun)
{
    const std::shared_ptr<const Mesh> first = Engine::SharedColliderMesh("torus(0.3,0.05)");
    ASSERT_TRUE(first);
    // Comparing shared pointers compares addresses, so this asks for the same object and not just
    // an equal shape.
    EXPECT_EQ(Engine::SharedColliderMesh("torus(0.3,0.05)"), first);
    EXPECT_NE(Engine::SharedColliderMesh("torus(0.3,0.06)"), first);
    EXPECT_FALSE(Engine::SharedColliderMesh("donut(1)"));
    // Still the same after every collider naming it has gone, so its hull is not built again.
    const Mesh* before = Engine::SharedColliderMesh("sphere(0.125)").get();
    // The owner returned by the previous call was a temporary and is gone by now. The pointer kept
    // from it is compared but never followed.
    EXPECT_EQ(Engine::SharedColliderMesh("sphere(0.125)").get(), before);
}

TEST(Mesh, ThinnedHullKeepsTheRingsReach)
{
    const Mesh ring = Mesh::Torus(0.3f, 0.05f, 48, 16);
    // The torus has 48 * 16 = 768 vertices, so a budget of 1000 leaves nothing to thin out.
    const std::vector<Vec3> all = ring.HullPoints(1000);
    // Makes sure that asking for 48 corners below really has to drop some.
    ASSERT_GT(all.size(), 48u);
    // The default is what moving mesh colliders get.
    for (std::size_t corners : {std::size_t{48}, std::size_t{24}, Mesh::Torus(0.3f, 0.05f).HullPoints().size()}) {
        SCOPED_TRACE(corners);
        const std::vector<Vec3> thinned = ring.HullPoints(corners);
        ASSERT_EQ(thinned.size(), corners);
        // Still as wide and as thick as the ring, and no corner of the thinned hull is off the ring.
        float widest = 0.0f;
        for (Vec3 p : thinned) {
            // Distance from the ring's axis, which is y.
            const float out = std::sqrt(p.x * p.x + p.z * p.z);
            widest = std::max(widest, out);
            EXPECT_LE(out, 0.35f + 1e-4f);
        }
        EXPECT_NEAR(widest, 0.35f, 1e-4f);
        const Extent e = Bounds(thinned);
        EXPECT_NEAR(e.max.y, 0.05f, 1e-4f);
        EXPECT_NEAR(e.min.y, -0.05f, 1e-4f);
        // Spread round the whole rim: no side of the ring is cut flat.
        EXPECT_NEAR(e.max.x, 0.35f, 0.02f);
        // Looser than the check on widest, because a thinned rim need not have a corner exactly on
        // an axis. A rim corner up to about 19 degrees away still reaches 0.35 * cos(19°) = 0.331,
        // inside the 0.02 allowed.
        EXPECT_NEAR(e.min.x, -0.35f, 0.02f);
        EXPECT_NEAR(e.max.z, 0.35f, 0.02f);
        EXPECT_NEAR(e.min.z, -0.35f, 0.02f);
    }
}

} // namespace
