/*
 * Fixes the conventions of Quat: angles in degrees, positive yaw turning Forward to Right, and
 * products that apply the right operand first. Most results are judged by what they do to vectors
 * or by the angle between two rotations, because q and its negation stand for the same rotation
 * and a component-wise comparison would tell them apart. Degenerate input such as a zero axis, a
 * zero direction or a view along the up axis has its own cases.
 */
#include "engine/math/Quat.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

constexpr float Tolerance = 1e-5f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the two, in degrees, so a result with all four signs flipped still
// passes.
void ExpectSameRotation(Quat actual, Quat expected, float degrees = 1e-2f)
{
    EXPECT_LT(Angle(actual, expected), degrees);
}

TEST(Quat, DefaultIsIdentity)
{
    EXPECT_EQ(Quat{}, Quat::Identity);
    const Vec3 v{1, 2, 3};
    EXPECT_EQ(Quat::Identity * v, v);
}

TEST(Quat, EulerTurnsAboutTheWorldAxes)
{
    struct Case { Vec3 euler, input, expected; };
    // Trace of {90, 90, 0}: pitch takes Forward to Down, and yaw about the vertical leaves Down
    // alone. With yaw first, Forward would become Right, which pitch about the x axis cannot move.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward, Vec3::Right}, // positive yaw turns right
        {{0, 90, 0}, Vec3::Right, Vec3::Back},
        {{90, 0, 0}, Vec3::Forward, Vec3::Down},  // positive pitch noses down
        {{0, 0, 90}, Vec3::Up, Vec3::Left},
        // Order: roll first, then pitch, then yaw. Any other order gives a different answer here.
        {{90, 90, 0}, Vec3::Forward, Vec3::Down},
        {{0, 90, 90}, Vec3::Up, Vec3::Forward},
        {{90, 0, 90}, Vec3::Up, Vec3::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quat::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quat, EulerComposesRollPitchYaw)
{
    // Three unequal angles, none a multiple of 90, so that a swapped axis, sign or order shows up
    // in the result.
    const Vec3 e{25, -130, 70};
    const Quat composed = Quat::AngleAxis(e.y, Vec3::Up) * Quat::AngleAxis(e.x, Vec3::Right) *
                          Quat::AngleAxis(e.z, Vec3::Forward);
    ExpectSameRotation(Quat::Euler(e), composed);
}

TEST(Quat, EulerAnglesRoundTrip)
{
    // Pitch at or near 90 and -90 is gimbal lock, where yaw and roll turn about the same line. The
    // entries with 370, 120, 200 and 300 lie outside the usual ranges, and negative ones must come
    // back wrapped.
    const Vec3 cases[] = {{0, 0, 0},      {10, 20, 30},   {-10, 0, 0},   {0, 370, 0},   {45, -90, 170},
                          {89.9f, 10, 5}, {90, 30, 0},    {-90, 45, 20}, {120, 60, 200}, {300, 300, 300}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << e.x << "," << e.y << "," << e.z);
        const Quat q = Quat::Euler(e);
        const Vec3 angles = q.EulerAngles();
        for (float a : {angles.x, angles.y, angles.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // The rotations are compared, not the angles, since different triples can mean the same
        // rotation: {120, 60, 200} equals {60, 240, 20}.
        ExpectSameRotation(Quat::Euler(angles), q);
    }
}

TEST(Quat, EulerAnglesReportsTheAnglesGivenAwayFromGimbalLock)
{
    ExpectNear(Quat::Euler({10, 20, 30}).EulerAngles(), {10, 20, 30}, 1e-3f);
    // Negative angles come back with 360 added, so -10 is reported as 350.
    ExpectNear(Quat::Euler({-10, -20, -30}).EulerAngles(), {350, 340, 330}, 1e-3f);
    ExpectNear(Quat::Euler({0, 450, 0}).EulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(Quat, AngleAxisNormalisesTheAxis)
{
    ExpectNear(Quat::AngleAxis(90, Vec3{0, 5, 0}) * Vec3::Forward, Vec3::Right);
    // A zero axis has no direction to normalise, so the angle is ignored and the result is exactly
    // Identity.
    EXPECT_EQ(Quat::AngleAxis(90, Vec3::Zero), Quat::Identity);
}

TEST(Quat, LookRotationPointsForwardAlongTheDirection)
{
    ExpectNear(Quat::LookRotation(Vec3::Right) * Vec3::Forward, Vec3::Right);
    ExpectNear(Quat::LookRotation(Vec3::Forward) * Vec3::Up, Vec3::Up);

    const Vec3 direction = Vec3{1, 2, -3}.Normalized();
    // The factor 4 shows that the length of the direction does not matter.
    const Quat q = Quat::LookRotation(direction * 4.0f, Vec3::Up);
    ExpectNear(q * Vec3::Forward, direction);
    const Vec3 up = q * Vec3::Up;
    EXPECT_NEAR(Dot(up, direction), 0.0f, Tolerance);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR((q * Vec3::Right).y, 0.0f, Tolerance); // no roll: right stays level
}

TEST(Quat, LookRotationHandlesDegenerateInput)
{
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero), Quat::Identity);
    // Back is the exact opposite of Forward, where a shortest-arc construction has no unique axis
    // to turn about.
    ExpectNear(Quat::LookRotation(Vec3::Back) * Vec3::Forward, Vec3::Back);

    // Looking straight along (or almost along) up leaves roll undefined; any proper rotation
    // that points Forward at the target will do, but it must be one.
    const Vec3 directions[] = {Vec3::Up, Vec3::Down, {1e-7f, 1, 0}, {0, -1, 1e-7f}};
    for (const Vec3& direction : directions) {
        SCOPED_TRACE(::testing::Message() << "direction " << direction.x << "," << direction.y << "," << direction.z);
        const Quat q = Quat::LookRotation(direction);
        // Unit length is checked first because a collapsed basis would yield a quaternion that is
        // not a rotation.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, Tolerance);
        ExpectNear(q * Vec3::Forward, direction.Normalized());
        EXPECT_NEAR(Dot(q * Vec3::Up, direction), 0.0f, Tolerance);
    }
}

TEST(Quat, CompositionAppliesRightOperandFirst)
{
    const Quat yaw = Quat::Euler({0, 90, 0});
    const Quat pitch = Quat::Euler({90, 0, 0});
    const Vec3 v{1, 2, 3};
    ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
    // Pitch acts first and sends Forward to Down, which yaw keeps. In the swapped product yaw
    // sends Forward to Right, and pitch about that same axis keeps it.
    ExpectNear((yaw * pitch) * Vec3::Forward, Vec3::Down);
    ExpectNear((pitch * yaw) * Vec3::Forward, Vec3::Right);
}

TEST(Quat, InverseUndoesTheRotation)
{
    const Quat q = Quat::Euler({30, 60, -45});
    const Vec3 v{1, -2, 3};
    ExpectNear(q.Inverse() * (q * v), v);
    ExpectSameRotation(q * q.Inverse(), Quat::Identity);
}

TEST(Quat, NormalizedHasUnitLength)
{
    // Dividing by the length, the square root of 8, gives y = w = 0.7071, the sine and cosine of
    // 45 degrees, hence a 90 degree yaw.
    const Quat n = Quat{0, 2, 0, 2}.Normalized();
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z + n.w * n.w, 1.0f, Tolerance);
    ExpectNear(n * Vec3::Forward, Vec3::Right);
}

TEST(Quat, AngleMeasuresTheRelativeRotation)
{
    const Quat q = Quat::AngleAxis(30, Vec3::Up);
    EXPECT_NEAR(Angle(Quat::Identity, q), 30.0f, 1e-3f);
    EXPECT_NEAR(Angle(q, Quat::Identity), 30.0f, 1e-3f);
    // 270 degrees one way is 90 the other, and the smaller angle is the one reported.
    EXPECT_NEAR(Angle(Quat::Identity, Quat::AngleAxis(270, Vec3::Right)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f); // same rotation
    // The cosine of half this angle rounds to 1 in a float, so an arc cosine of the dot product
    // alone would report 0.
    EXPECT_NEAR(Angle(Quat::Identity, Quat::AngleAxis(0.01f, Vec3::Up)), 0.01f, 1e-4f);
}

TEST(Quat, SlerpIsClampedAndTakesTheShortArc)
{
    const Quat a = Quat::Identity;
    const Quat b = Quat::AngleAxis(120, Vec3::Up);
    EXPECT_NEAR(Angle(a, Slerp(a, b, 0.25f)), 30.0f, 1e-3f);
    ExpectNear(Slerp(a, b, 0.25f) * Vec3::Forward, Quat::AngleAxis(30, Vec3::Up) * Vec3::Forward);
    ExpectSameRotation(Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Slerp(a, b, -1.0f), a);

    // -b is the same orientation as b; interpolating towards it must not go the long way round.
    const Quat negated{-b.x, -b.y, -b.z, -b.w};
    // Half of the short arc is 60 degrees; the long way round would end at -120 instead.
    ExpectSameRotation(Slerp(a, negated, 0.5f), Quat::AngleAxis(60, Vec3::Up));
}

} // namespace
} // namespace Engine
