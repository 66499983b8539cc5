#include "engine/math/EvalCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

TEST(EvalCurve, EmptyAndSingleKeyCurves)
{
    const EvalCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.MinTime(), 0.0f);
    EXPECT_EQ(empty.MaxTime(), 0.0f);

    const EvalCurve single{{2.0f, 7.0f, 3.0f, -3.0f}};
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f) << t;

    const EvalCurve constant = EvalCurve::Constant(4.0f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 5.0f})
        EXPECT_EQ(constant.Evaluate(t), 4.0f) << t;
}

TEST(EvalCurve, LinearCurveEvaluatesOnTheLineAndClampsOutside)
{
    // v = 1 + 2 (t - 1) on [1, 3]; slope tangents make every Hermite term collapse onto the line.
    const EvalCurve curve = EvalCurve::Linear(1.0f, 1.0f, 3.0f, 5.0f);
    struct Case { float t, expected; };
    const Case cases[] = {{-4.0f, 1.0f}, {1.0f, 1.0f}, {1.25f, 1.5f}, {2.0f, 3.0f},
                          {2.9f, 4.8f},  {3.0f, 5.0f}, {9.0f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    EXPECT_EQ(curve.MinTime(), 1.0f);
    EXPECT_EQ(curve.MaxTime(), 3.0f);
}

TEST(EvalCurve, EaseInOutFollowsTheSmoothstepShape)
{
    // Zero tangents: v0 + (v1 - v0)(3s² - 2s³).
    const EvalCurve curve = EvalCurve::EaseInOut(0.0f, 1.0f, 2.0f, 3.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 2.0f, 1e-6f);    // midpoint: the average
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.3125f, 1e-6f); // s = 1/4
    EXPECT_NEAR(curve.Evaluate(1.5f), 2.6875f, 1e-6f); // s = 3/4
    EXPECT_EQ(curve.Evaluate(-1.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 3.0f);
}

TEST(EvalCurve, UsesLeftOutAndRightInTangentsScaledBySpan)
{
    // Flat ends at 0 with a rise of slope +1 leaving the left key and a fall of slope -1 into
    // the right key, over a span of 2: v(s) = 2 h10(s) - 2 h11(s). The left in-tangent and
    // right out-tangent are decoys that must not matter.
    const EvalCurve curve{{0.0f, 0.0f, 100.0f, 1.0f}, {2.0f, 0.0f, -1.0f, 100.0f}};
    struct Case { float t, expected; };
    const Case cases[] = {{0.5f, 0.375f}, {1.0f, 0.5f}, {1.5f, 0.375f}};
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
}

TEST(EvalCurve, PicksTheSegmentAroundTAndHitsKeysExactly)
{
    EvalCurve curve;
    // Added out of order on purpose.
    curve.AddKey({2.0f, 10.0f, 0.0f, 0.0f});
    curve.AddKey({0.0f, 0.0f, 0.0f, 0.0f});
    curve.AddKey({1.0f, 4.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].time, 1.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);

    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 4.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 10.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 2.0f, 1e-6f); // average of the first segment
    EXPECT_NEAR(curve.Evaluate(1.5f), 7.0f, 1e-6f); // average of the second
    EXPECT_EQ(curve.MinTime(), 0.0f);
    EXPECT_EQ(curve.MaxTime(), 2.0f);
}

TEST(EvalCurve, NanTimeDoesNotReadPastTheKeys)
{
    const EvalCurve curve = EvalCurve::Linear(0.0f, 3.0f, 1.0f, 5.0f);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

} // namespace
} // namespace Engine
