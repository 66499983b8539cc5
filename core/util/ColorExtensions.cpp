/*
 * Converts colours to and from hexadecimal text and sets their alpha. Parsing strips the prefixes,
 * checks the length, then reads two digits per channel; one bad digit makes the whole call throw.
 */
#include "core/util/ColorExtensions.h"

#include <cstdint>
#include <stdexcept>

namespace Nimbra::ColorExtensions {
namespace {

void EraseAll(std::string& text, std::string_view piece)
{
    // The search resumes at the same index because erasing moved the following text there.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
        text.erase(at, piece.size());
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Negative marks a non-digit, as 0 is a valid digit value.
    return -1;
}

std::uint8_t HexByte(const std::string& text, std::size_t at, std::string_view original)
{
    // The caller guarantees that both positions exist. "B0" gives 11 * 16 + 0 = 176.
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) {
        throw std::invalid_argument("Not a hexadecimal colour: '" + std::string(original) + "'");
    }
    return static_cast<std::uint8_t>(high * 16 + low);
}

} // namespace

void SetAlpha(Engine::Rgba& color, float alpha) { color.a = alpha; }

Engine::Rgba GetWithAlpha(Engine::Rgba color, float alpha)
{
    color.a = alpha;
    return color;
}

std::string ToHex(Rgba32 color)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t channel : {color.r, color.g, color.b}) {
        // High four bits first: 160 is 10 and 0, written "A0".
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

std::string ToHex(Engine::Rgba color) { return ToHex(Rgba32::FromRgba(color)); }

Rgba32 ToColor(std::string_view hex)
{
    std::string text(hex);
    EraseAll(text, "0x");
    EraseAll(text, "#");
    // Six characters cover every index read for r, g and b below.
    if (text.size() < 6) {
        throw std::invalid_argument("Too short for a colour: '" + std::string(hex) + "'");
    }
    Rgba32 color;
    color.r = HexByte(text, 0, hex);
    color.g = HexByte(text, 2, hex);
    color.b = HexByte(text, 4, hex);
    // "#A0B0C080" leaves eight digits, so alpha is 128; with seven or with nine, the characters
    // after the sixth are ignored.
    color.a = text.size() == 8 ? HexByte(text, 6, hex) : 255;
    return color;
}

} // namespace Nimbra::ColorExtensions
