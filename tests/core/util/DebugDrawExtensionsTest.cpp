/*
 * Checks helpers that append debug shapes to a static list, using its current colour and matrix. A
 * helper may change that state while it draws but must put it back, so DrawnBy() runs a single
 * call, checks the state afterwards and returns the shape for comparison. The box cases share one
 * node that is moved, turned and unevenly scaled, so a mistake in any of the three shows in the
 * centre, size or rotation.
 */
#include "core/util/DebugDrawExtensions.h"
#include "core/util/DebugDrawList.h"

#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Engine::Quat;
using Engine::Rgba;
using Engine::Vec3;
using Nimbra::DebugDrawList;
using Nimbra::DebugShape;
using Nimbra::DebugShapeKind;
namespace Draw = Nimbra::DebugDrawExtensions;

namespace {

const Rgba Red{1.0f, 0.0f, 0.0f, 1.0f};
const Rgba Green{0.0f, 1.0f, 0.0f, 1.0f};

// Turning by 90 degrees leaves small float errors, so components are compared within 1e-4.
void ExpectNear(Vec3 actual, Vec3 expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

class DebugDrawExtensionsTest : public ::testing::Test {
protected:
    // The list is shared by the whole process; without clearing, shapes and colour from one test
    // would reach the next.
    void SetUp() override { DebugDrawList::Clear(); }
    void TearDown() override { DebugDrawList::Clear(); }

    /// The one shape the call drew; the list's colour and matrix are as before.
    DebugShape DrawnBy(const std::function<void()>& draw)
    {
        DebugDrawList::Clear();
        draw();
        EXPECT_EQ(DebugDrawList::Shapes().size(), 1u);
        // White, a zero translation and no rotation are the state Clear() leaves, so any other
        // value here was left behind by the draw call.
        EXPECT_EQ(DebugDrawList::Color(), Rgba::White);
        EXPECT_EQ(DebugDrawList::Matrix().translation, Vec3::Zero);
        EXPECT_EQ(DebugDrawList::Matrix().rotation, Quat::Identity);
        // EXPECT_EQ doesn't stop the function, and front() on an empty list is undefined, so a
        // call that drew nothing yields a default shape.
        return DebugDrawList::Shapes().empty() ? DebugShape{} : DebugDrawList::Shapes().front();
    }

    Engine::Runtime runtime;
};

} // namespace

TEST_F(DebugDrawExtensionsTest, ColourIsSetForTheActionAndRestoredAfter)
{
    // Green differs from the cleared list's white, so restoring the previous colour can't be
    // confused with resetting to the default.
    DebugDrawList::SetColor(Green);
    Rgba during;
    Draw::ActionInRequiredColor(Red, [&] { during = DebugDrawList::Color(); });
    EXPECT_EQ(during, Red);
    EXPECT_EQ(DebugDrawList::Color(), Green);

    Draw::DrawSphere({1.0f, 2.0f, 3.0f}, 0.5f, Red);
    // ASSERT ends the test here if nothing was drawn, because front() below needs an element.
    ASSERT_EQ(DebugDrawList::Shapes().size(), 1u);
    const DebugShape& sphere = DebugDrawList::Shapes().front();
    EXPECT_EQ(sphere.kind, DebugShapeKind::Sphere);
    EXPECT_EQ(sphere.center, (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(sphere.radius, 0.5f);
    EXPECT_EQ(sphere.color, Red);
    EXPECT_EQ(DebugDrawList::Color(), Green);
}

TEST_F(DebugDrawExtensionsTest, BoxesArePlacedByPositionRotationAndNode)
{
    // A quarter turn about y takes the node's z axis to world x, which is why the offset cases
    // move only in x.
    const Quat turn = Quat::Euler({0.0f, 90.0f, 0.0f});
    Engine::SceneObject& node = Engine::SceneObject::Create("Node");
    node.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    node.GetTransform().SetLocalRotation(turn);
    node.GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    const Engine::Transform& t = node.GetTransform();
    const Vec3 offset{0.0f, 0.0f, 1.0f};
    // Multiplies the node's scale per axis: 2 * 0.5 = 1, 3 * 1 = 3 and 4 * 2 = 8. It affects the
    // size only, so the centre stays at 10 + 1 * 4 = 14 when the offset is used as well.
    const Vec3 times{0.5f, 1.0f, 2.0f};

    struct Case {
        const char* name;
        std::function<void()> draw;
        Vec3 center;
        Vec3 size;
        Quat rotation;
    };
    // The lambdas capture by reference and run in the loop below, while the node and the vectors
    // are still alive.
    const Case cases[] = {
        {"axis-aligned", [&] { Draw::DrawCube({1.0f, 2.0f, 3.0f}, {1.0f, 1.0f, 1.0f}, Red); }, {1.0f, 2.0f, 3.0f},
         {1.0f, 1.0f, 1.0f}, Quat::Identity},
        {"turned", [&] { Draw::DrawCube({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 1.0f}, Red, turn); }, {1.0f, 2.0f, 3.0f},
         {1.0f, 2.0f, 1.0f}, turn},
        {"node", [&] { Draw::DrawCube(t, Red); }, {10.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 4.0f}, turn},
        // The offset is in the node's space: 1 along its turned, 4-times scaled z lands 4 along world x.
        {"node with offset", [&] { Draw::DrawCube(t, Red, offset); }, {14.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 4.0f}, turn},
        {"node with offset and scale", [&] { Draw::DrawCube(t, Red, offset, times); }, {14.0f, 0.0f, 0.0f},
         {1.0f, 3.0f, 8.0f}, turn},
        {"node with scale", [&] { Draw::DrawCube(t, times, Red); }, {10.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 8.0f}, turn},
    };
    for (const Case& c : cases) {
        DebugShape box = DrawnBy(c.draw);
        EXPECT_EQ(box.kind, DebugShapeKind::Cube) << c.name;
        ExpectNear(box.center, c.center, c.name);
        ExpectNear(box.size, c.size, c.name);
        EXPECT_LT(Engine::Angle(box.rotation, c.rotation), 0.01f) << c.name;
        EXPECT_EQ(box.color, Red) << c.name;
    }
}
