#include "engine/render/gles/PngWriter.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(PngWriter, WritesGlRowsUprightAndRefusesAMismatchedBuffer)
{
    // Three rows of two pixels, bottom row first as GL reads them: red at the bottom, blue on top.
    const std::vector<std::uint8_t> rgba = {
        255, 0, 0, 255, 255, 0, 0, 128, // bottom
        0, 255, 0, 255, 0, 255, 0, 255, // middle
        0, 0, 255, 255, 9, 9, 9, 255,   // top
    };
    std::random_device random;
    const auto path = std::filesystem::temp_directory_path() / ("spirel-png-" + std::to_string(random()) + ".png");
    ASSERT_TRUE(Engine::WritePng(path, 2, 3, rgba));

    int width = 0, height = 0, channels = 0;
    stbi_uc* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    std::filesystem::remove(path);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 3);
    // The file's first row is the picture's top.
    const std::vector<std::uint8_t> fileRows(read, read + 2 * 3 * 4);
    stbi_image_free(read);
    const std::vector<std::uint8_t> upright = {
        0, 0, 255, 255, 9, 9, 9, 255, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 128,
    };
    EXPECT_EQ(fileRows, upright);

    EXPECT_FALSE(Engine::WritePng(path, 3, 3, rgba)) << "buffer smaller than the size says";
    EXPECT_FALSE(Engine::WritePng(std::filesystem::path("/no/such/dir/frame.png"), 2, 3, rgba));
    // A device that takes no byte: a failure with its reason, never a file reported as written.
    std::string whyNot;
    EXPECT_FALSE(Engine::WritePng(std::filesystem::path("/dev/full"), 2, 3, rgba, &whyNot));
    EXPECT_NE(whyNot.find("No space left on device"), std::string::npos) << whyNot;
}

} // namespace
