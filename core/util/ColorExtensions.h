#pragma once

#include "core/util/Rgba32.h"
#include "engine/math/Rgba.h"

#include <string>
#include <string_view>

namespace Nimbra::ColorExtensions {

void SetAlpha(Engine::Rgba& color, float alpha);
Engine::Rgba GetWithAlpha(Engine::Rgba color, float alpha);

/// Six upper-case hex digits for r, g, b, without alpha or prefix ("A0B0C0").
std::string ToHex(Rgba32 color);
/// As for Rgba32, after the 8-bit conversion.
std::string ToHex(Engine::Rgba color);

/// Reads "RRGGBB" or "RRGGBBAA" after dropping every "0x" and "#"; alpha is 255 unless exactly eight
/// digits remain. Throws std::invalid_argument for text that is too short or not hexadecimal.
Rgba32 ToColor(std::string_view hex);

} // namespace Nimbra::ColorExtensions
