/*
 * Pins down LayerSet as a 32-bit mask in which layer n is bit n. The cases go from building a set,
 * through layers outside 0 to 31, to adding, removing and combining. Much of it leans on set
 * equality, which the first test ties to the raw mask.
 */
#include "engine/math/LayerSet.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

static_assert(LayerSet::FromLayers({0, 31}).Mask() == 0x80000001u, "LayerSet is constexpr");

TEST(LayerSet, FromLayersSetsExactlyThoseBits)
{
    const LayerSet set = LayerSet::FromLayers({0, 5, 31});
    EXPECT_EQ(set.Mask(), (1u << 0) | (1u << 5) | (1u << 31));
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(set.Contains(layer), layer == 0 || layer == 5 || layer == 31) << layer;
    EXPECT_EQ(LayerSet::FromMask(set.Mask()), set);
}

TEST(LayerSet, OutOfRangeLayersAreNeverMembers)
{
    // 32 and 64 would alias layer 0 if a shift count wrapped at 32. The last entry spells INT_MIN,
    // since 2147483648 does not fit an int.
    for (int layer : {-1, 32, 33, 64, -2147483647 - 1}) {
        EXPECT_FALSE(LayerSet::All().Contains(layer)) << layer;
        EXPECT_EQ(LayerSet::None().With(layer), LayerSet::None()) << layer;
        EXPECT_EQ(LayerSet::All().Without(layer), LayerSet::All()) << layer;
    }
    EXPECT_EQ(LayerSet::FromLayers({3, 40}), LayerSet::FromLayers({3}));
}

TEST(LayerSet, WithWithoutAndSetOperations)
{
    const LayerSet a = LayerSet::FromLayers({1, 2});
    const LayerSet b = LayerSet::FromLayers({2, 3});
    EXPECT_EQ(a | b, LayerSet::FromLayers({1, 2, 3}));
    EXPECT_EQ(a & b, LayerSet::FromLayers({2}));
    EXPECT_EQ(a.With(3).Without(1), b);
    EXPECT_EQ(a.With(1), a);
    EXPECT_EQ(a.Without(7), a);
    EXPECT_NE(a, b);
    EXPECT_EQ(LayerSet::All().Mask(), 0xFFFFFFFFu);
    EXPECT_EQ(LayerSet::None().Mask(), 0u);
    EXPECT_EQ(LayerSet{}, LayerSet::None());
    EXPECT_EQ(LayerSet::All().Without(31).Mask(), 0x7FFFFFFFu);
}

} // namespace
} // namespace Engine
