/*
 * Checks meshes built from short text forms such as "gem(0.2,0.3)": their extents, winding and
 * normals, which texts are refused, and that the cache hands out one mesh for equal forms.
 */
#include "engine/render/MeshCache.h"
#include "engine/render/MeshShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

TEST(MeshShapes, GemsAndPlanesAreWellFormedAndFaceOutwards)
{
    // The first gem number is a radius and the second a full height, so 0.3 gives 0.15 above the
    // centre. With six sides no corner lies on the z axis; the nearest ones reach 0.2 * sin 60° =
    // 0.1732.
    const struct {
        const char* text;
        Vec3 max;
        bool flat;
    } cases[] = {
        {"gem(0.2,0.3)", {0.2f, 0.15f, 0.2f}, false},
        {"gem(0.2, 0.3, 6)", {0.2f, 0.15f, 0.1732f}, false},
        {"plane(4,2)", {2.0f, 0.0f, 1.0f}, true},
        {"plane(4,2,3)", {2.0f, 0.0f, 1.0f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mesh = MeshShapes::Parse(c.text);
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        // Has to be an ASSERT, because the loop below uses these indices as subscripts without
        // checking them.
        ASSERT_LT(*std::max_element(mesh->indices.begin(), mesh->indices.end()), mesh->vertices.size());
        const Bounds box = Bounds::Of(mesh->vertices);
        EXPECT_NEAR(box.max.x, c.max.x, 1e-4f);
        EXPECT_NEAR(box.max.y, c.max.y, 1e-4f);
        EXPECT_NEAR(box.max.z, c.max.z, 1e-4f);
        EXPECT_NEAR(box.min.y, -c.max.y, 1e-4f);
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
                       c3 = mesh->vertices[mesh->indices[i + 2]];
            const Vec3 face = Cross(b - a, c3 - a);
            ASSERT_GT(face.SqrLength(), 0.0f) << "triangle " << i / 3 << " has no area";
            // Counter-clockwise from outside: away from the centre, or up for a floor.
            EXPECT_GT(c.flat ? face.y : Dot(face, a + b + c3), 0.0f) << "triangle " << i / 3;
        }
    }
    // Three divisions a side make 9 cells of two triangles each, 18 in all.
    EXPECT_EQ(MeshShapes::Parse("plane(4,2,3)")->TriangleCount(), 18u);
    EXPECT_TRUE(MeshShapes::Parse("torus(0.3,0.05)")) << "the collider shapes still read";
    // Covers missing arguments, too few facets, a fractional count, trailing text, a negative
    // size, zero and huge divisions, an empty list and an unknown shape.
    for (const char* bad : {"gem(0.2)", "gem(0.2,0.3,2)", "gem(0.2,0.3,6.5)", "gem(0.2,0.3)x", "plane(1,-1)",
                            "plane(1,1,0)", "plane(1,1,100000)", "plane()", "cube(1)"}) {
        EXPECT_FALSE(MeshShapes::Parse(bad)) << bad;
    }
}

TEST(MeshShapes, NormalsAreSmoothOnSharedCornersAndFlatOnFacets)
{
    const Mesh sphere = Mesh::Sphere(2.0f, 16, 16);
    const std::vector<Vec3> round = MeshShapes::VertexNormals(sphere);
    ASSERT_EQ(round.size(), sphere.vertices.size());
    for (std::size_t i = 0; i < round.size(); ++i) {
        // A dot product of 0.99 allows about 8 degrees between the averaged normal and the true
        // radial direction.
        EXPECT_GT(Dot(round[i], sphere.vertices[i].Normalized()), 0.99f) << "vertex " << i;
    }
    const Mesh gem = MeshShapes::Gem(1.0f, 1.0f, 5);
    const std::vector<Vec3> facets = MeshShapes::VertexNormals(gem);
    for (std::size_t i = 0; i < gem.indices.size(); i += 3) {
        // Exact equality holds only if neighbouring facets do not share vertices; a shared corner
        // would blend their normals.
        EXPECT_EQ(facets[gem.indices[i]], facets[gem.indices[i + 1]]);
        EXPECT_EQ(facets[gem.indices[i]], facets[gem.indices[i + 2]]);
    }
}

TEST(MeshCache, EqualShortFormsShareOneMesh)
{
    const auto ring = MeshCache::Get("torus(0.3,0.05)");
    ASSERT_TRUE(ring);
    EXPECT_EQ(MeshCache::Get("torus(0.3, 0.05)"), ring);
    EXPECT_EQ(MeshCache::Find(" torus(0.3,0.05) ")->mesh, ring);
    EXPECT_NE(MeshCache::Get("gem(1,1)"), MeshCache::Get("gem(1,2)"));
    EXPECT_EQ(MeshCache::Get("gem(1,1)"), MeshCache::Get("gem(1,1)"));
    EXPECT_FALSE(MeshCache::Get("donut(1)"));
    MeshCache::Clear();
    EXPECT_NE(MeshCache::Get("torus(0.3,0.05)"), ring) << "a cleared cache builds anew";
}

} // namespace
} // namespace Engine
