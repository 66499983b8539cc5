/*
 * Checks the curve functions against values worked out by hand, then runs the flip routine frame
 * by frame on a real Runtime. StartFlip fills and resets the settings, resets the movement from
 * their step and height and starts the routine, whose first pass runs inside that call; Frame then
 * ticks it on. Between frames the tests read the ends P1 and P4, the moved point and the time, and
 * a counter records the end callbacks.
 */
#include "SetFields.h"

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace SpirelTest {
namespace {

using Engine::Vec3;
using Game::SpirelMovement;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SpirelCurves, ParabolaLiftsStraightUpByItsHeightAtTheMiddle)
{
    struct Case {
        const char* name;
        Vec3 start, end;
        float t;
        Vec3 expected;
    };
    // Every row is sampled with height 2. Apart from the vertical one, the expected points are the
    // straight line plus a lift of 4 * height * t * (1 - t): a quarter gives 4 * 2 * 0.25 * 0.75 =
    // 1.5, and 1.25 gives 4 * 2 * 1.25 * -0.25 = -2.5, as time is not clamped.
    const Case cases[] = {
        {"level start", {0, 0, 0}, {0, 0, 4}, 0.0f, {0, 0, 0}},
        {"level quarter", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 1.5f, 1}},
        {"level middle", {0, 0, 0}, {0, 0, 4}, 0.5f, {0, 2, 2}},
        {"level end", {0, 0, 0}, {0, 0, 4}, 1.0f, {0, 0, 4}},
        {"level past the end", {0, 0, 0}, {0, 0, 4}, 1.25f, {0, -2.5f, 5}},
        {"down a stair", {0, 0, 0}, {0, -1, 2}, 0.5f, {0, 1.5f, 1}},
        {"up a stair", {0, -1, 0}, {0, 0, 2}, 0.5f, {0, 1.5f, 1}},
        {"sideways and down", {0, 0, 0}, {1, -1, 2}, 0.5f, {0.5f, 1.5f, 1}},
        {"down a stair, end", {0, 0, 0}, {0, -1, 2}, 1.0f, {0, -1, 2}},
        // Straight down: no direction to lift in.
        {"vertical", {0, 0, 0}, {0, -3, 0}, 0.5f, {0, -1.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(SpirelMovement::SampleParabola(c.start, c.end, 2.0f, c.t), c.expected);
    }
}

TEST(SpirelCurves, BezierFunctionsMeetTheirEndsAndSlopes)
{
    const Vec3 p1{0, 0, 0}, p2{0, 2, 1}, p3{1, 2, 3}, p4{1, 0, 4};
    ExpectNear(SpirelMovement::CalculateBezierPoint(p1, p2, p3, p4, 0.0f), p1);
    ExpectNear(SpirelMovement::CalculateBezierPoint(p1, p2, p3, p4, 1.0f), p4);
    // At the middle the cubic weights are 1, 3, 3 and 1 over 8, which gives (0.5, 1.5, 2) here.
    ExpectNear(SpirelMovement::CalculateBezierPoint(p1, p2, p3, p4, 0.5f), (p1 + 3.0f * p2 + 3.0f * p3 + p4) / 8.0f);
    // Evenly spaced control points on a line make the curve uniform, and time is not clamped.
    ExpectNear(SpirelMovement::CalculateBezierPoint({0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, 2.0f), {0, 0, 6});

    ExpectNear(SpirelMovement::CalculateDerivativeBezierPoint(p1, p2, p3, p4, 0.0f), 3.0f * (p2 - p1));
    ExpectNear(SpirelMovement::CalculateDerivativeBezierPoint(p1, p2, p3, p4, 1.0f), 3.0f * (p4 - p3));
    for (float t : {0.2f, 0.5f, 0.8f}) {
        // A central difference checks the derivative independently. Dividing by 0.002 magnifies
        // float rounding, hence the wider tolerance of 5e-3.
        const float h = 1e-3f;
        const Vec3 numeric = (SpirelMovement::CalculateBezierPoint(p1, p2, p3, p4, t + h) -
                              SpirelMovement::CalculateBezierPoint(p1, p2, p3, p4, t - h)) /
                             (2.0f * h);
        ExpectNear(SpirelMovement::CalculateDerivativeBezierPoint(p1, p2, p3, p4, t), numeric, 5e-3f);
    }

    // This curve rises to half its height argument, 1 for a height of 2, and unlike the cubic it
    // clamps time: 1.5 gives the end point.
    const Vec3 a{0, 0, 0}, b{0, 0, 4};
    ExpectNear(SpirelMovement::CalculateBezierPointTreeKeyPositions(a, b, 2.0f, 0.0f), a);
    ExpectNear(SpirelMovement::CalculateBezierPointTreeKeyPositions(a, b, 2.0f, 0.5f), {0, 1, 2});
    ExpectNear(SpirelMovement::CalculateBezierPointTreeKeyPositions(a, b, 2.0f, 1.5f), b);
}

// Hosts the flip routine.
class Host : public Engine::Component {};

class SpirelFlip : public ::testing::Test {
protected:
    // Declared first, so it exists before Create makes the host's object and is destroyed after
    // the other members.
    Engine::Runtime runtime;
    Host& host = Engine::SceneObject::Create("Racer").AddComponent<Host>();
    Game::SpirelSettings settings;
    SpirelMovement movement;
    const Engine::LayerSet stairs = Engine::LayerSet::FromLayers({9});
    int ended = 0;

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }

    // `top` is the middle of the upper face, so the box goes half its height lower: a top of -0.4
    // with the default size puts the centre at -0.6.
    static void Stair(Vec3 top, Vec3 size = {4, 0.4f, 2})
    {
        Engine::SceneObject& stair = Engine::SceneObject::Create("Stair");
        stair.SetLayer(9);
        stair.GetTransform().SetPosition(top - Vec3{0, size.y / 2, 0});
        stair.AddComponent<Engine::BoxCollider>().SetSize(size);
    }

    /// Flip speed `speed` per frame; step 2 with the construction values: 10 rings, arc height 1.5.
    void StartFlip(float speed, Vec3 start = {0, 0, 0})
    {
        // A single key keeps the curve flat, so the step has no effect on the speed. The settings
        // must be reset before the movement, which takes its step and height from them.
        SetFields(settings, "{ \"_animationTimeCurve\": [[0, " + std::to_string(speed) + "]] }");
        settings.ResetSpirelSettings();
        movement.Reset(start, Vec3::Forward, Vec3::Up, settings.CurrentStep(), settings.CurrentMaxHeight(), host,
                       settings.RingRadius(), stairs);
        movement.MoveStartPoint(host, 0.02f, settings, [this] { ++ended; });
    }

    float FallPerFrame() const { return 0.02f * settings.StepMovingDownPerRing() * settings.PointsCount(); }
};

// Speed 0.25 reaches 1 exactly and samples the target. Speed 0.3 would go from 0.9 to 1.2, so its
// last sample stays short of the target and the fall starts from that height.
TEST_F(SpirelFlip, ArcSamplesEachIncrementUpToOneThenFallsAtTheTarget)
{
    struct Case {
        float speed;
        std::vector<float> samples;
    };
    const Case cases[] = {
        {0.25f, {0.25f, 0.5f, 0.75f, 1.0f}},
        {0.3f, {0.3f, 0.6f, 0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        StartFlip(c.speed);
        // The first pass ran inside the start call.
        ExpectNear(movement.MovedPoint(), movement.P1());
        ExpectNear(movement.EndPoint(), {0, 0, 4});
        EXPECT_FLOAT_EQ(movement.Time(), c.speed);

        const float height = 1.8f * settings.CurrentMaxHeight();
        for (float t : c.samples) {
            Frame();
            ExpectNear(movement.MovedPoint(), SpirelMovement::SampleParabola(movement.P1(), movement.EndPoint(), height, t));
        }
        const Vec3 lastSample = movement.MovedPoint();
        Frame();
        // The fall: straight down from the last sample's height, at the target's z.
        ExpectNear(movement.MovedPoint(), {lastSample.x, lastSample.y - FallPerFrame(), movement.EndPoint().z});
        EXPECT_GT(movement.Time(), 1.0f);
        // Ends the routine while it is still falling, so the next case starts with none running on
        // the shared host.
        movement.Stop(host);
    }
    // With 0.25 the last sample is the target itself.
    StartFlip(0.25f);
    Frame(4);
    ExpectNear(movement.MovedPoint(), movement.EndPoint());
}

// A flip speed of 0 (a curve at 0, a slow-down to nothing) would hang the Spirel in the air for good:
// the arc still moves on, at its slowest pace, and ends.
TEST_F(SpirelFlip, NoAdvanceStillEndsTheArcAtTheSlowestPace)
{
    StartFlip(0.0f);
    Frame(200);
    EXPECT_TRUE(movement.IsMoving());
    // The tolerance of two slowest advances leaves room for the one made inside the start call.
    EXPECT_NEAR(movement.Time(), 200.0f / SpirelMovement::MaxFlightFrames, 2.0f / SpirelMovement::MaxFlightFrames);
    Frame(static_cast<int>(SpirelMovement::MaxFlightFrames));
    EXPECT_GT(movement.Time(), 1.0f);
}

TEST_F(SpirelFlip, MissedLandingFallsTenUnitsThenEndsOnce)
{
    StartFlip(0.25f);
    const float floor = movement.EndPoint().y - SpirelMovement::FallDepth;
    ASSERT_TRUE([&] {
        for (int i = 0; i < 1000 && movement.IsMoving(); ++i) {
            Frame();
        }
        return !movement.IsMoving();
    }());
    EXPECT_EQ(ended, 1);
    EXPECT_LT(movement.MovedPoint().y, floor);
    // The fall ends only once the point is below the floor, so it overshoots by at most one
    // frame's distance.
    EXPECT_GE(movement.MovedPoint().y, floor - FallPerFrame() - 1e-4f);
    Frame(10);
    EXPECT_EQ(ended, 1);
    // Stopping an ended routine does nothing.
    movement.Stop(host);
    movement.Stop(host);
}

TEST_F(SpirelFlip, ResetPutsTheFrontEndOneStepAheadWhateverTheSearchFinds)
{
    // The box covers z from -1 to 1: it lies under the start but not under the front end at z = 2,
    // which keeps the start's height of 0.5.
    Stair({0, 0, 0});
    settings.ResetSpirelSettings();
    const float step = 2.0f, height = 1.5f;
    movement.Reset({0, 0.5f, 0}, Vec3::Forward, Vec3::Up, step, height, host, 0.2f, stairs);
    ExpectNear(movement.P1(), {0, 0.5f, 0});
    ExpectNear(movement.MovedPoint(), movement.P1());
    ExpectNear(movement.P4(), {0, 0.5f, 2});
    EXPECT_EQ(movement.Time(), 0.0f);
    // The middle key points were set from what the search found: the stair top under the start.
    ExpectNear(movement.P2(), {0, 0.5f + height, 0.35f * step});
    // Built on the stair top at y = 0, so it gets a height of 1.5 where P2, built on the start,
    // gets 0.5 + 1.5 = 2.
    ExpectNear(movement.P3(), {0, height, -0.35f * step});
}

TEST_F(SpirelFlip, NextStepStandsOnTheStairUnderTheLandingSpot)
{
    Stair({0, -0.4f, 4});
    struct Case {
        const char* name;
        float x;
        float expectedFrontY;
    };
    const Case cases[] = {
        {"stair below", 0.0f, -0.4f},
        // Nothing found: the landing height stays and the front end sits 0.1 above it.
        {"nothing below", 10.0f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFlip(0.25f, {c.x, 0, 0});
        Frame(4); // the flipping end now sits on the target, (x, 0, 4)
        // Read before MoveNext, which turns this standing end into the new P1 and puts P4 at the
        // landing spot.
        const Vec3 standing = movement.P4();
        movement.MoveNext(2.0f, 1.5f, Vec3::Forward, Vec3::Up, host, 0.2f, stairs);
        EXPECT_FALSE(movement.IsMoving());
        ExpectNear(movement.P1(), standing);
        ExpectNear(movement.P4(), {c.x, c.expectedFrontY, 4});
        ExpectNear(movement.MovedPoint(), movement.P1());
    }
}

TEST_F(SpirelFlip, RespawnKeepsBothEndsAndTheTargetAndRestartsTheFlip)
{
    StartFlip(0.25f);
    // Two frames bring the moved point to the middle of the arc, so its return to P1 and the time
    // of 0 below come from Respawn.
    Frame(2);
    const Vec3 p1 = movement.P1(), p4 = movement.P4(), target = movement.EndPoint();
    movement.Respawn(movement.P1(), Vec3::Forward, Vec3::Up, 2.0f, 2.0f, host, 0.2f, stairs);
    EXPECT_FALSE(movement.IsMoving());
    ExpectNear(movement.P1(), p1);
    ExpectNear(movement.P4(), p4);
    ExpectNear(movement.EndPoint(), target);
    ExpectNear(movement.MovedPoint(), p1);
    EXPECT_EQ(movement.Time(), 0.0f);
}

} // namespace
} // namespace SpirelTest
