/*
 * Checks the scalar helpers against small tables of hand-worked values. The emphasis is on the
 * edges: inputs past either end of a range, an empty or reversed range, and a last step shorter
 * than the allowed one. Results that may round are compared with EXPECT_FLOAT_EQ, the others
 * exactly.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

static_assert(Lerp(0.0f, 10.0f, 0.5f) == 5.0f, "Lerp must be usable in constant expressions");

TEST(MathUtil, LerpClampsAndUnclampedExtrapolates)
{
    struct Case { float u, clamped, unclamped; };
    // For u = 2 the raw result is 10 + 10 * 2 = 30, which the clamped form holds at 20.
    const Case cases[] = {{-1.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 10.0f}, {0.25f, 12.5f, 12.5f},
                          {1.0f, 20.0f, 20.0f}, {2.0f, 20.0f, 30.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, c.u), c.clamped) << "u=" << c.u;
        EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, c.u), c.unclamped) << "u=" << c.u;
    }
}

TEST(MathUtil, InverseLerpIsClampedAndSafeOnEmptyRange)
{
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    // A descending range still works: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // Start equals end here, so a plain division would be 0 / 0 and give NaN.
    EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathUtil, MoveTowardsStepsWithoutOvershoot)
{
    struct Case { float current, target, maxDelta, expected; };
    // From 9 to 10 the remaining distance of 1 is below the step of 3, so the result is the target
    // itself, not 12.
    const Case cases[] = {{0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, -10.0f, 3.0f, -3.0f},
                          {9.0f, 10.0f, 3.0f, 10.0f}, {-9.0f, -10.0f, 3.0f, -10.0f},
                          {5.0f, 5.0f, 1.0f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(MathUtil, ApproximatelyToleratesRoundingOnly)
{
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_TRUE(Approximately(1000.0f * 0.1f, 100.0f));
    EXPECT_TRUE(Approximately(1e-7f, 0.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(1e-4f, 0.0f));
    EXPECT_FALSE(Approximately(10000.0f, 10001.0f));
}

TEST(MathUtil, SignTreatsZeroAsPositiveAndAnglesConvert)
{
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.5f), -1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(180.0f * Deg2Rad, Pi);
    EXPECT_FLOAT_EQ(Pi / 2.0f * Rad2Deg, 90.0f);
    EXPECT_EQ(Clamp(5.0f, -1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Clamp(-5.0f, -1.0f, 2.0f), -1.0f);
    EXPECT_EQ(Clamp01(0.5f), 0.5f);
}

} // namespace
} // namespace Engine
