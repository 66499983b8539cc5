#include "engine/render/gles/PngWriter.h"

#include "engine/core/WholeFile.h"

#include <stb_image_write.h>

#include <vector>

namespace Engine {

bool WritePng(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
              std::string* whyNot)
{
    const auto fail = [&](std::string reason) {
        if (whyNot) {
            *whyNot = std::move(reason);
        }
        return false;
    };
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return fail("the picture's size does not match its pixels");
    }
    // Start at the last row and step backwards: GL's bottom-up rows become the file's top-down ones
    // without a flipped copy, and without stb's process-wide flip flag.
    const int stride = width * 4;
    const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
    // Encoded in memory first: stb's own file writing does not check its writes, so a full disk would
    // leave a cut-off file that looks written.
    std::vector<std::uint8_t> encoded;
    const auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &encoded, width, height, 4, lastRow, -stride) == 0) {
        return fail("the picture could not be encoded as PNG");
    }
    const std::string failure = WriteWholeFile(path, encoded);
    if (!failure.empty()) {
        return fail(failure);
    }
    return true;
}

} // namespace Engine
