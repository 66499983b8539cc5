#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Rgba.h"

#include <cstdint>

namespace Nimbra {

/// A colour with 8-bit channels, 0 to 255.
struct Rgba32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Each channel clamped to 0..1 and rounded to 8 bits, as the engine writes colours in content.
    static constexpr Rgba32 FromRgba(Engine::Rgba color)
    {
        auto byte = [](float c) { return static_cast<std::uint8_t>(Engine::Clamp01(c) * 255.0f + 0.5f); };
        return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    }

    bool operator==(const Rgba32&) const = default;
};

} // namespace Nimbra
