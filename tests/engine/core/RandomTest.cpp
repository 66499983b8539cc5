#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace Engine {
namespace {

// A mix of every kind of draw, so a change in any mapping shows up.
std::vector<float> DrawSequence()
{
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(Random::Value());
        values.push_back(static_cast<float>(Random::Range(-1000, 1000)));
        values.push_back(Random::Range(-5.0f, 5.0f));
        const Quat q = Random::Rotation();
        values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    return values;
}

TEST(Random, SameSeedReplaysTheSameSequence)
{
    Random::Seed(1234);
    const std::vector<float> first = DrawSequence();
    Random::Seed(1234);
    EXPECT_EQ(DrawSequence(), first);
    Random::Seed(1235);
    EXPECT_NE(DrawSequence(), first);
}

TEST(Random, SeededDrawsMatchRecordedValues)
{
    // mt19937's raw output is fixed by the standard and the mappings are ours, so these numbers
    // must come out the same with any compiler and standard library. A change here breaks replays.
    // Seed 42 yields raw draws 1608637542, 3421126067, 4083286876, 787846414, ...
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000), 542);
    EXPECT_EQ(Random::Range(0, 1000), 67);
    EXPECT_EQ(Random::Range(0, 1000), 876);
    EXPECT_EQ(Random::Value(), static_cast<float>(787846414u >> 8) / 16777215.0f);
}

TEST(Random, SeedFromOsReturnsAReplayableSeed)
{
    const std::uint32_t seed = Random::SeedFromOs();
    const std::vector<float> first = DrawSequence();
    Random::Seed(seed);
    EXPECT_EQ(DrawSequence(), first);
}

TEST(Random, ValueStaysInTheUnitInterval)
{
    Random::Seed(7);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest)
{
    Random::Seed(99);
    struct Case { int min, max; };
    const Case cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-7, -4}};
    for (const Case& c : cases) {
        std::vector<int> hits(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < 5000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min) << c.min << ".." << c.max;
            ASSERT_LT(r, c.max) << c.min << ".." << c.max;
            ++hits[static_cast<std::size_t>(r - c.min)];
        }
        for (std::size_t i = 0; i < hits.size(); ++i)
            EXPECT_GT(hits[i], 0) << "never drew " << c.min + static_cast<int>(i);
    }
}

TEST(Random, IntRangeEdgeCases)
{
    Random::Seed(3);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(INT_MIN, INT_MAX); // span does not fit an int
        ASSERT_NE(r, INT_MAX);
        sawNegative |= r < 0;
        sawPositive |= r > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

TEST(Random, FloatRangeIncludesBothEnds)
{
    Random::Seed(11);
    struct Case { float min, max; };
    const Case cases[] = {{0.1f, 0.7f}, {-3.0f, -2.9f}, {5.0f, -5.0f}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 20000; ++i) {
            const float r = Random::Range(c.min, c.max);
            ASSERT_GE(r, lo) << c.min << ".." << c.max;
            ASSERT_LE(r, hi) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, RotationIsUnitAndSpreadsEvenly)
{
    Random::Seed(5);
    Vec3 sum;
    constexpr int Count = 20000;
    for (int i = 0; i < Count; ++i) {
        const Quat q = Random::Rotation();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        sum += q * Vec3::Forward;
    }
    // Uniform orientations point Forward everywhere on the sphere, so the mean is near zero;
    // a bias towards any axis would leave a clear residue.
    EXPECT_LT((sum / static_cast<float>(Count)).Length(), 0.03f);
}

} // namespace
} // namespace Engine
