#include "engine/render/gles/PngWriter.h"

#include <stb_image_write.h>

namespace Engine {

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba)
{
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    // Start at the last row and step backwards: GL's bottom-up rows become the file's top-down ones
    // without a flipped copy, and without stb's process-wide flip flag.
    const int stride = width * 4;
    const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
    return stbi_write_png(path.string().c_str(), width, height, 4, lastRow, -stride) != 0;
}

} // namespace Engine
