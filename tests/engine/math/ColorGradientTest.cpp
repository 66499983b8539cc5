/*
 * Checks that a gradient sorts its keys by time, blends the two around a given time channel by
 * channel, alpha included, and holds the end colours outside.
 */
#include "engine/math/ColorGradient.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

void ExpectNear(Rgba actual, Rgba expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

TEST(ColorGradient, NoKeyIsWhiteAndOneKeyIsConstant)
{
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Rgba::White);
    const Rgba red{1, 0, 0, 1};
    const ColorGradient single{{5.0f, red}};
    // The lone key sits at 5, so these times fall before, on and after it.
    for (float t : {-1.0f, 5.0f, 9.0f})
        EXPECT_EQ(single.Evaluate(t), red) << t;
}

TEST(ColorGradient, BlendsLinearlyBetweenNeighboursAndClampsOutside)
{
    const Rgba red{1, 0, 0, 1};
    const Rgba green{0, 1, 0, 0.5f};
    const Rgba blue{0, 0, 1, 0};
    ColorGradient gradient;
    gradient.AddKey({2.0f, blue}); // out of order on purpose
    gradient.AddKey({0.0f, red});
    gradient.AddKey({1.0f, green});
    ASSERT_EQ(gradient.Keys().size(), 3u);
    EXPECT_EQ(gradient.Keys().front().time, 0.0f);

    // A quarter of the way from red to green: r = 1 - 0.25 and alpha = 1 + 0.25 * (0.5 - 1) =
    // 0.875.
    ExpectNear(gradient.Evaluate(0.25f), {0.75f, 0.25f, 0.0f, 0.875f});
    ExpectNear(gradient.Evaluate(1.0f), green);
    ExpectNear(gradient.Evaluate(1.5f), {0.0f, 0.5f, 0.5f, 0.25f});
    EXPECT_EQ(gradient.Evaluate(-3.0f), red);
    EXPECT_EQ(gradient.Evaluate(7.0f), blue);
}

} // namespace
} // namespace Engine
