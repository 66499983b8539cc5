/*
 * Covers turning text into colours and back, then blending and multiplying them. Accepted text is
 * a # with six or eight hex digits in either case, and the parser reports failure through an empty
 * optional. Channels are floats in which 1.0 corresponds to the byte 255.
 */
#include "engine/math/Rgba.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

static_assert(Rgba::FromHex("#FFFFFF") == Rgba::White, "hex parsing works at compile time");

TEST(Rgba, FromHexParsesBothForms)
{
    struct Case { const char* text; Rgba expected; };
    const Case cases[] = {
        {"#FF000080", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
        {"#00ff00", {0.0f, 1.0f, 0.0f, 1.0f}},   // no alpha: opaque
        {"#1a2B3c4D", {26.0f / 255.0f, 43.0f / 255.0f, 60.0f / 255.0f, 77.0f / 255.0f}},
        {"#00000000", Rgba::Clear},
    };
    for (const Case& c : cases) {
        const std::optional<Rgba> parsed = Rgba::FromHex(c.text);
        // A fatal check, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(Rgba, FromHexRejectsMalformedText)
{
    // The entries break the length, the prefix or the digits. The sign and the spaces matter
    // because number parsers such as strtol would accept them.
    for (const char* text : {"", "#", "FF0000", "FF000080", "#FF00", "#FF0000F", "#FF0000FF0",
                             "#GG0000", "#FF 000", " #FF0000", "#FF0000 ", "#-F0000", "0xFF0000",
                             "xFF0000", "0FF0000FF"})
        EXPECT_FALSE(Rgba::FromHex(text).has_value()) << '"' << text << '"';
}

TEST(Rgba, ToHexRoundTripsAndClamps)
{
    EXPECT_EQ(Rgba::FromHex("#1a2B3c4D")->ToHex(), "#1A2B3C4D");
    EXPECT_EQ(Rgba::FromHex("#80FF00")->ToHex(), "#80FF00FF");
    // Out-of-range channels are clamped before conversion, and 0.5 * 255 = 127.5 rounds up to 128,
    // which is 80 in hex.
    EXPECT_EQ((Rgba{2.0f, -1.0f, 0.5f, 1.0f}).ToHex(), "#FF0080FF");
    EXPECT_EQ(Rgba::Clear.ToHex(), "#00000000");
}

TEST(Rgba, LerpIsClampedAndMultiplyIsPerChannel)
{
    const Rgba from{0.0f, 0.2f, 1.0f, 0.0f};
    const Rgba to{1.0f, 0.6f, 0.0f, 1.0f};
    const Rgba mid = Lerp(from, to, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.4f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(Lerp(from, to, 3.0f), to);
    EXPECT_EQ(Lerp(from, to, -3.0f), from);

    EXPECT_EQ((Rgba{0.5f, 1.0f, 0.25f, 1.0f} * Rgba{0.5f, 0.5f, 1.0f, 0.5f}), (Rgba{0.25f, 0.5f, 0.25f, 0.5f}));
    // The scalar product scales alpha along with the colour channels.
    EXPECT_EQ(Rgba::White * 0.5f, (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_NE(Rgba::White, Rgba::Black);
    EXPECT_EQ(Rgba{}, Rgba::Black);
}

} // namespace
} // namespace Engine
