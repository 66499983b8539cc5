#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace Engine {

/// Writes 8-bit RGBA pixels to a PNG file. `rgba` holds width × height × 4 bytes with its rows from the
/// bottom of the picture up, as GraphicsContext::ReadPixels gives them; the file comes out upright.
/// False when the size does not match or the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba);

} // namespace Engine
