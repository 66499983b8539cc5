/*
 * Checks a block of named colours that keeps a small number of entries in its own memory and moves
 * to outside storage when they no longer fit. The tests fill it past that limit, then clear,
 * refill and copy it, watching names, values and where the entries live.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::MaterialPropertyBlock;
using Engine::Rgba;

std::vector<std::string> Names(const MaterialPropertyBlock& block)
{
    std::vector<std::string> names;
    for (const auto& [name, color] : block.Colors()) {
        names.push_back(name);
    }
    return names;
}

// Tests whether the entries' address falls within the bytes of the block object itself, which is
// how the tests tell inline from outside storage.
bool StoredInside(const MaterialPropertyBlock& block)
{
    const auto* at = reinterpret_cast<const char*>(block.Colors().data());
    const auto* self = reinterpret_cast<const char*>(&block);
    return at >= self && at < self + sizeof block;
}

TEST(MaterialPropertyBlock, AFewColoursStayInsideTheBlockAndMoreKeepTheirOrderAndValues)
{
    MaterialPropertyBlock block;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < MaterialPropertyBlock::InlineEntries + 2; ++i) {
        expected.push_back("_Color" + std::to_string(i));
        block.SetColor(expected.back(), Rgba{0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f});
        // For i = 0 both calls write the same key and this one wins, so the red check below starts
        // at 1.
        block.SetColor(expected.front(), Rgba{0.0f, 0.0f, static_cast<float>(i), 1.0f}); // an update adds none
        EXPECT_EQ(StoredInside(block), i < MaterialPropertyBlock::InlineEntries) << i;
        EXPECT_EQ(Names(block), expected);
    }
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(block.GetColor(expected[i], Rgba::White).r, 0.1f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(block.GetColor(expected[0], Rgba::White).b, static_cast<float>(expected.size() - 1));
    EXPECT_FALSE(block.Has("_Missing"));

    block.Clear();
    EXPECT_TRUE(block.Empty());
    EXPECT_FALSE(block.Has(expected[0]));
    block.SetColor("_BaseColor", Rgba::White);
    EXPECT_TRUE(StoredInside(block)); // a cleared block refills its own slots
    EXPECT_EQ(Names(block), (std::vector<std::string>{"_BaseColor"}));
    EXPECT_FALSE(block.Has(expected[1]));
}

TEST(MaterialPropertyBlock, ACopyCarriesEveryColourAndAnEmptyOneClearsIt)
{
    MaterialPropertyBlock many;
    for (std::size_t i = 0; i < MaterialPropertyBlock::InlineEntries + 1; ++i) {
        many.SetColor("_C" + std::to_string(i), Rgba{static_cast<float>(i), 0.0f, 0.0f, 1.0f});
    }
    MaterialPropertyBlock copy;
    // An entry that the source lacks, to show that assignment replaces and does not merge.
    copy.SetColor("_Old", Rgba::Black);
    copy = many;
    EXPECT_EQ(Names(copy), Names(many));
    // The loop writes indices 0 to InlineEntries, so "_C4" exists only while InlineEntries is at
    // least 4.
    EXPECT_FLOAT_EQ(copy.GetColor("_C4", Rgba::White).r, 4.0f);
    copy = MaterialPropertyBlock{};
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(copy.Has("_C0"));
}

} // namespace
