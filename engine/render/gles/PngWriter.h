#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Engine {

/// Writes 8-bit RGBA pixels to a PNG file. `rgba` holds width × height × 4 bytes with its rows from the
/// bottom of the picture up, as GraphicsContext::ReadPixels gives them; the file comes out upright.
/// False when the size does not match or the file cannot be written whole (then `whyNot`, if given,
/// says why, and no part-written file is left).
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string* whyNot = nullptr);

} // namespace Engine
