#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace SpirelTest {
namespace {

// The real executable starts in the test scene instead of the boot, and the Spirels walk it headless.
TEST(SpirelSceneCommand, HeadlessRunOfTheTestSceneWalksBothLanes)
{
    std::random_device random;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("spirel-scene-" + std::to_string(random()));
    const auto run = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) + " --scene SpirelTest --headless --frames 300" +
                                             " --data-dir " + dataDir.string());
    std::filesystem::remove_all(dataDir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Loaded scene 'SpirelTest' without the boot"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("PlayerSpirel landed"), std::string::npos);
    EXPECT_NE(run.output.find("BotSpirel broke on 'Wall'"), std::string::npos);

    const auto missing = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) + " --scene NoSuchScene --headless" +
                                                 " --frames 1 --data-dir " + dataDir.string());
    std::filesystem::remove_all(dataDir);
    // A content error, with the exit code every mode gives one.
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
}

} // namespace
} // namespace SpirelTest
