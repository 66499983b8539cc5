/*
 * Checks the easing curves by evaluating them at fixed progress values: exact at both ends, within
 * a small tolerance at one or two points between, and clamped outside 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

struct EaseCase {
    Ease ease;
    float u;
    float expected;
};

// One characteristic point per shape, so a shape wired to the wrong formula shows.
constexpr EaseCase MidPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutBounce, 0.5f, 0.765625f},
};

TEST(Ease, EveryShapeStartsAtZeroAndEndsAtOne)
{
    // Walks the enum by number, so it relies on Linear being first, OutBounce last and no gaps
    // between; a shape added after OutBounce would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f);
    }
}

TEST(Ease, ShapesPassThroughTheirCharacteristicPoints)
{
    for (const EaseCase& c : MidPoints) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.u), c.expected, 1e-5f);
    }
}

TEST(Ease, OutOfRangeProgressIsClamped)
{
    // Without clamping, squaring -0.5 would give 0.25. The clamp applies to progress, not to the
    // result: OutBack still exceeds 1 midway.
    EXPECT_EQ(Evaluate(Ease::InQuad, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::OutBack, 1.5f), 1.0f);
}

} // namespace
} // namespace Engine
