#pragma once

#include "engine/math/MathUtil.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Linear-space colour with straight alpha, channels nominally 0..1. Default is opaque black.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Rgba White;
    static const Rgba Black;
    static const Rgba Clear; ///< Transparent black.

    /// Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nullopt otherwise.
    static constexpr std::optional<Rgba> FromHex(std::string_view text);
    /// "#RRGGBBAA" in upper case, channels clamped to 0..1 and rounded to 8 bits.
    std::string ToHex() const;
};

inline constexpr Rgba Rgba::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba Rgba::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Rgba Rgba::Clear{0.0f, 0.0f, 0.0f, 0.0f};

/// Channel-wise product: tinting one colour by another.
constexpr Rgba operator*(Rgba x, Rgba y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
/// Every channel, alpha included, scaled by s.
constexpr Rgba operator*(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
/// Exact channel comparison.
constexpr bool operator==(Rgba x, Rgba y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

/// Per-channel lerp, u clamped to [0, 1].
constexpr Rgba Lerp(Rgba x, Rgba y, float u)
{
    return {Lerp(x.r, y.r, u), Lerp(x.g, y.g, u), Lerp(x.b, y.b, u), Lerp(x.a, y.a, u)};
}

constexpr std::optional<Rgba> Rgba::FromHex(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = text[k];
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else
                return std::nullopt;
            byte = byte * 16 + digit;
        }
        channels[c] = static_cast<float>(byte) / 255.0f;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

inline std::string Rgba::ToHex() const
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (float channel : {r, g, b, a}) {
        const auto byte = static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

} // namespace Engine
