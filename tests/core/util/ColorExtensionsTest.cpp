/*
 * Checks conversion of hex text to 8-bit colours and back, the route from float colours to hex,
 * and the setting of alpha.
 */
#include "core/util/ColorExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Nimbra::Rgba32;
namespace Colors = Nimbra::ColorExtensions;

TEST(ColorExtensions, ToColorReadsRgbAndAlphaOnlyFromExactlyEightDigits)
{
    struct Case {
        const char* text;
        Rgba32 expected;
    };
    // Each pair of digits is one channel: A0 is 10 * 16 + 0 = 160. The prefixes "#", "0x" and
    // "0x#" are dropped before digits are counted.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}},
        {"#A0B0C0D0", {160, 176, 192, 208}},
        {"0xa0b0c0", {160, 176, 192, 255}},
        {"0x#A0B0C0D0", {160, 176, 192, 208}},
        {"A0B0C0D", {160, 176, 192, 255}},     // seven digits: no alpha
        {"A0B0C0D0E0", {160, 176, 192, 255}},  // ten digits: no alpha either
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Colors::ToColor(c.text), c.expected) << c.text;
    }
}

TEST(ColorExtensions, ToColorRefusesShortOrNonHexText)
{
    // "#FFF" and "0xFFFFF" have fewer than six digits. "#A0B0C0ZZ" has a valid colour part, but
    // with eight characters the last two are read as alpha and must be hex too.
    for (const char* text : {"", "#", "#FFF", "0xFFFFF", "#GG0000", "#12 456", "#A0B0C0ZZ"}) {
        EXPECT_THROW(Colors::ToColor(text), std::invalid_argument) << text;
    }
}

TEST(ColorExtensions, ToHexGivesSixUpperCaseDigitsWithoutAlpha)
{
    EXPECT_EQ(Colors::ToHex(Colors::ToColor("#a0b0c0d0")), "A0B0C0");
    EXPECT_EQ(Colors::ToHex(Rgba32{0, 15, 255, 0}), "000FFF");
    // Float colours go through the 8-bit conversion first: clamped, then rounded.
    EXPECT_EQ(Colors::ToHex(Engine::Rgba{1.0f, 0.5f, 0.0f, 0.2f}), "FF8000");
    // 2.0 clamps to 255 and -1.0 to 0, while 0.999 * 255 = 254.7 rounds up to FF; cutting off the
    // fraction would give FE.
    EXPECT_EQ(Colors::ToHex(Engine::Rgba{2.0f, -1.0f, 0.999f, 1.0f}), "FF00FF");
}

TEST(ColorExtensions, AlphaIsSetInPlaceOrOnACopy)
{
    Engine::Rgba color{0.1f, 0.2f, 0.3f, 1.0f};
    Engine::Rgba faded = Colors::GetWithAlpha(color, 0.25f);
    EXPECT_EQ(faded, (Engine::Rgba{0.1f, 0.2f, 0.3f, 0.25f}));
    EXPECT_EQ(color.a, 1.0f);
    Colors::SetAlpha(color, 0.5f);
    EXPECT_EQ(color, (Engine::Rgba{0.1f, 0.2f, 0.3f, 0.5f}));
}
