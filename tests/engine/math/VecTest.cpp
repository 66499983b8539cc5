/*
 * Tests the three vector types in two layers. Behaviour they share is written once as typed tests,
 * built from T::One and T::Zero so that it needs no component names, and expected values follow
 * from the dimension. Plain tests then cover what belongs to Vec3: its axis and cross product
 * conventions, projection onto a plane, and conversion to and from Vec2.
 */
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

static_assert(Vec3::Up + Vec3::Forward == Vec3{0.0f, 1.0f, 1.0f}, "vector arithmetic is constexpr");
static_assert(Cross(Vec3::Up, Vec3::Forward) == Vec3::Right, "Cross is constexpr");

// Behaviour every vector type shares, written once against T::One / T::Zero.
template <typename T>
class VecCommon : public ::testing::Test {
protected:
    // Gives 2, 3 or 4, provided the vector type holds nothing but its float components.
    static constexpr float Dimensions = sizeof(T) / sizeof(float);
};
using VecTypes = ::testing::Types<Vec2, Vec3, Vec4>;
TYPED_TEST_SUITE(VecCommon, VecTypes);

TYPED_TEST(VecCommon, ArithmeticAndComparison)
{
    using T = TypeParam;
    EXPECT_EQ((T::One * 4.0f - T::One) / 3.0f, T::One);
    EXPECT_EQ(-T::One + T::One, T::Zero);
    EXPECT_EQ(2.0f * T::One, T::One + T::One);
    EXPECT_NE(T::One, T::Zero);
    EXPECT_EQ(Scale(T::One * 2.0f, T::One * 3.0f), T::One * 6.0f);
    // Each component adds 2 * 1, so the sum is twice the dimension. The fixture is a dependent
    // base class here, which is why its member needs this->.
    EXPECT_FLOAT_EQ(Dot(T::One * 2.0f, T::One), 2.0f * this->Dimensions);

    // Each component runs 1, 2, 6, 5, 1. The small whole numbers are exact in a float, so the
    // final comparison can be exact too.
    T v = T::One;
    v += T::One;
    v *= 3.0f;
    v -= T::One;
    v /= 5.0f;
    EXPECT_EQ(v, T::One);
}

TYPED_TEST(VecCommon, LengthDistanceAndNormalized)
{
    using T = TypeParam;
    const float root = std::sqrt(this->Dimensions);
    EXPECT_FLOAT_EQ((T::One * 3.0f).SqrLength(), 9.0f * this->Dimensions);
    EXPECT_FLOAT_EQ(Distance(T::Zero, T::One * 2.0f), 2.0f * root);

    // The unit vector is -One / root, so its dot product with One is -n / root, which is -root for
    // dimension n.
    const T unit = (T::One * -7.0f).Normalized();
    EXPECT_FLOAT_EQ(unit.Length(), 1.0f);
    EXPECT_FLOAT_EQ(Dot(unit, T::One), -root);
    // Zero has no direction; it must come back as zero, not as the NaN of a division by its
    // length.
    EXPECT_EQ(T::Zero.Normalized(), T::Zero);
}

TYPED_TEST(VecCommon, LerpIsClampedPerComponent)
{
    using T = TypeParam;
    EXPECT_EQ(Lerp(T::Zero, T::One * 2.0f, 0.25f), T::One * 0.5f);
    EXPECT_EQ(Lerp(T::Zero, T::One, 2.0f), T::One);
    EXPECT_EQ(Lerp(T::Zero, T::One, -1.0f), T::Zero);
    EXPECT_EQ(LerpUnclamped(T::Zero, T::One, 2.0f), T::One * 2.0f);
}

TYPED_TEST(VecCommon, MoveTowardsStepsAlongTheLineWithoutOvershoot)
{
    using T = TypeParam;
    const T target = T::One * 10.0f;
    // The limit of 1 applies to the length of the step along the diagonal, not to each component.
    const T stepped = MoveTowards(T::Zero, target, 1.0f);
    EXPECT_FLOAT_EQ(stepped.Length(), 1.0f);
    EXPECT_FLOAT_EQ(Dot(stepped.Normalized(), target.Normalized()), 1.0f);
    // The target is at most 20 away, for four components, so a step of 100 must land exactly on
    // it.
    EXPECT_EQ(MoveTowards(T::Zero, target, 100.0f), target);
    EXPECT_EQ(MoveTowards(target, target, 1.0f), target);
}

TEST(Vec3, AxesFollowWorldConvention)
{
    // y up, +z down the track, +x to the right.
    EXPECT_EQ(Vec3::Up, (Vec3{0, 1, 0}));
    EXPECT_EQ(Vec3::Forward, (Vec3{0, 0, 1}));
    EXPECT_EQ(Vec3::Right, (Vec3{1, 0, 0}));
    EXPECT_EQ(Vec3::Down, -Vec3::Up);
    EXPECT_EQ(Vec3::Back, -Vec3::Forward);
    EXPECT_EQ(Vec3::Left, -Vec3::Right);
    // The order of operands matters: Right x Up is Forward, while swapping two operands flips the
    // sign, as the Left case below shows.
    EXPECT_EQ(Cross(Vec3::Right, Vec3::Up), Vec3::Forward);
    EXPECT_EQ(Cross(Vec3::Forward, Vec3::Right), Vec3::Up);
    EXPECT_EQ(Cross(Vec3::Forward, Vec3::Up), Vec3::Left);
}

TEST(Vec3, ProjectOnPlaneRemovesTheNormalComponent)
{
    struct Case { Vec3 v, normal, expected; };
    // First row: v . n = -8 and n . n = 16, so -0.5 * n = {0, -2, 0} is taken away, leaving {3, 0,
    // 5}.
    const Case cases[] = {
        {{3, -2, 5}, {0, 4, 0}, {3, 0, 5}},   // normal need not be unit length
        {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}},    // along the normal: nothing left
        {{2, 0, 7}, {0, 1, 0}, {2, 0, 7}},    // already in the plane
        {{2, 3, 4}, {0, 0, 0}, {2, 3, 4}},    // no plane: unchanged
    };
    for (const Case& c : cases) {
        const Vec3 p = ProjectOnPlane(c.v, c.normal);
        EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-6f);
    }
    const Vec3 slope = Vec3{0, 1, 1}.Normalized();
    EXPECT_NEAR(Dot(ProjectOnPlane({4, -3, 9}, slope), slope), 0.0f, 1e-5f);
}

TEST(Vec3, ConvertsToAndFromVec2)
{
    EXPECT_EQ(ToVec2(Vec3{1, 2, 3}), (Vec2{1, 2}));
    EXPECT_EQ(ToVec3(Vec2{1, 2}), (Vec3{1, 2, 0}));
    EXPECT_EQ(ToVec3(Vec2{1, 2}, 5), (Vec3{1, 2, 5}));
}

} // namespace
} // namespace Engine
