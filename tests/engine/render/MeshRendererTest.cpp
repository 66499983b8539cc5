/*
 * Checks how mesh renderers derive world bounds from their transforms, when they appear in the
 * shared draw list, and that a render subsystem runs once per frame while it is registered. Each
 * test creates its own Runtime before any scene object.
 */
#include "engine/core/Runtime.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MeshRenderer, WorldBoundsFollowTheWholeTransformChain)
{
    Runtime runtime;
    SceneObject& parent = SceneObject::Create("Stair");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = SceneObject::Create("Step", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    child.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& renderer = child.AddComponent<MeshRenderer>();
    ExpectNear(renderer.WorldBounds().min, {10, 2, 0}); // no mesh: a point at the object

    renderer.SetMesh(Mesh::Box({1, 2, 3}));
    ExpectNear(renderer.LocalBounds().Size(), {1, 2, 3});
    // A quarter turn about y swaps x and z, then the parent doubles everything.
    const Bounds world = renderer.WorldBounds();
    // The local offset (0, 1, 0) is doubled by the parent and added to its position: (10, 2, 0).
    ExpectNear(world.Center(), {10, 2, 0});
    // Size (1, 2, 3) becomes (3, 2, 1) after the turn and (6, 4, 2) after scaling.
    ExpectNear(world.Size(), {6, 4, 2});

    renderer.SetMesh(MeshCache::Get("plane(4,2)"));
    // The 4 by 2 plane turns to 2 by 4, then doubles; its zero height stays zero.
    ExpectNear(renderer.WorldBounds().Size(), {4, 0, 8});
}

TEST(MeshRenderer, OnlyLiveRenderersAreListedForDrawing)
{
    Runtime runtime;
    // Compares addresses, so it finds this very renderer and not an equal one.
    auto listed = [](const MeshRenderer& r) {
        const auto& items = RenderList<MeshRenderer>::Items();
        return std::find(items.begin(), items.end(), &r) != items.end();
    };
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    auto& first = a.AddComponent<MeshRenderer>();
    auto& second = b.AddComponent<MeshRenderer>();
    EXPECT_TRUE(listed(first));
    EXPECT_TRUE(listed(second));

    first.SetEnabled(false);
    EXPECT_FALSE(listed(first));
    first.SetEnabled(true);
    b.SetActive(false);
    EXPECT_TRUE(listed(first));
    EXPECT_FALSE(listed(second));
    Destroy(a);
    // The list is read only after a tick has followed Destroy. B is still inactive, so nothing
    // remains.
    runtime.Tick(Runtime::HeadlessDelta);
    EXPECT_TRUE(RenderList<MeshRenderer>::Items().empty());
}

TEST(NullRenderer, RunsInTheRenderPhaseOfEveryFrame)
{
    Runtime runtime;
    NullRenderer renderer;
    runtime.AddSubsystem(renderer);
    runtime.RunHeadless(3);
    runtime.RemoveSubsystem(renderer);
    runtime.RunHeadless(2);
    // Of the five frames run, only the three before removal count.
    EXPECT_EQ(renderer.FramesRendered(), 3u);
}

} // namespace
} // namespace Engine
