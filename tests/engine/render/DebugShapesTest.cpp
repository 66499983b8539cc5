/*
 * Checks a process-wide list of debug lines that takes shapes only while it is switched on. The
 * tests add a shape, read the list back and judge it by line count, lengths and distances, so the
 * order of the lines is free to change.
 */
#include "engine/render/DebugShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

class DebugShapesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The switch and the feeder are static and outlast a test. A feeder left behind would hold
        // a reference to a local counter that no longer exists.
        DebugShapes::SetEnabled(false);
        DebugShapes::SetFeeder(nullptr);
    }
};

constexpr Rgba Yellow{1.0f, 1.0f, 0.0f, 1.0f};

TEST_F(DebugShapesTest, SwitchedOffNothingIsKeptAndTheFeederIsNotCalled)
{
    int fed = 0;
    DebugShapes::SetFeeder([&fed] { ++fed; });
    DebugShapes::AddLine({0, 0, 0}, {1, 0, 0}, Yellow);
    DebugShapes::AddSphere({0, 0, 0}, 1.0f, Yellow);
    DebugShapes::Feed();
    EXPECT_TRUE(DebugShapes::Lines().empty());
    EXPECT_EQ(fed, 0);
}

TEST_F(DebugShapesTest, ABoxIsItsTwelveEdgesTurnedAboutItsCentre)
{
    DebugShapes::SetEnabled(true);
    const Quat quarterTurn = Quat::Euler({0, 90, 0});
    DebugShapes::AddBox({10, 0, 0}, {4, 2, 1}, quarterTurn, Yellow);
    ASSERT_EQ(DebugShapes::Lines().size(), 12u);
    float total = 0.0f;
    float maxZ = 0.0f;
    for (const DebugShapes::Line& line : DebugShapes::Lines()) {
        total += Distance(line.from, line.to);
        maxZ = std::max({maxZ, std::abs(line.from.z), std::abs(line.to.z)});
        EXPECT_EQ(line.color, Yellow);
    }
    // Four edges run along each axis, so the lengths total 4 * 7 = 28 however the box is turned.
    EXPECT_NEAR(total, 4 * (4 + 2 + 1), 1e-4f);
    // Turned a quarter about y, its 4 m side runs along z.
    EXPECT_NEAR(maxZ, 2.0f, 1e-4f);
    DebugShapes::Clear();
    EXPECT_TRUE(DebugShapes::Lines().empty());
}

TEST_F(DebugShapesTest, ASphereIsThreeCirclesOfItsRadius)
{
    DebugShapes::SetEnabled(true);
    DebugShapes::AddSphere({0, 5, 0}, 2.0f, Yellow);
    ASSERT_FALSE(DebugShapes::Lines().empty());
    for (const DebugShapes::Line& line : DebugShapes::Lines()) {
        EXPECT_NEAR(Distance(line.from, {0, 5, 0}), 2.0f, 1e-4f);
    }
}

} // namespace
} // namespace Engine
