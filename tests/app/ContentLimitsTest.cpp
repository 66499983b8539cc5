#include "support/RunProcess.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

using TestSupport::RunProcess;

namespace {

/// The shipped content in a temporary root, one file of it broken per case, checked by the real
/// executable.
class ContentLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(SPIREL_TEST_CONTENT_DIR, content.Root(), std::filesystem::copy_options::recursive |
                                                                            std::filesystem::copy_options::overwrite_existing);
        std::random_device random;
        dataDir = std::filesystem::temp_directory_path() / ("spirel-limits-" + std::to_string(random()));
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    TestSupport::ProcessResult CheckContent()
    {
        return RunProcess(std::string(SPIREL_EXECUTABLE) + " --check-content --content-dir " +
                          content.Root().string() + " --data-dir " + dataDir.string());
    }

    std::string Read(const std::string& file) const
    {
        std::ifstream in(content.Root() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TestSupport::TempContent content{{}};
    std::filesystem::path dataDir;
};

TEST_F(ContentLimitsTest, TheShippedContentKeepsEveryTrackLimit)
{
    const auto run = CheckContent();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Content OK"), std::string::npos) << run.output;
}

TEST_F(ContentLimitsTest, EachBrokenLimitFailsTheCheckNamingFileObjectAndField)
{
    struct Case {
        const char* what;
        const char* file;
        /// The first match of this pattern in the file is replaced.
        const char* pattern;
        const char* replacement;
        const char* message;
    };
    const Case cases[] = {
        {"a catalogue with one easy part", "scenes/Game.json", R"("_levelParts": \[[^\]]*\])",
         R"("_levelParts": ["track/parts/First", "track/parts/MediumSteep", "track/parts/HardSteep"])",
         "scenes/Game.json: /Level: Game.Level._levelParts: needs at least two Easy parts"},
        {"a catalogue naming something that is no level part", "scenes/Game.json", R"("track/parts/EasyGems")",
         R"("track/Wall")", "scenes/Game.json: /Level: Game.Level._levelParts[3]: \"track/Wall\" has no Game.LevelPart"},
        {"a negative progression", "scenes/Game.json", R"("_levelProgressionCurve": \[\[[^\n]*\]\],)",
         R"("_levelProgressionCurve": [[0, 2], [10, -3]],)",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: asks for -"},
        {"a progression that asks for no parts", "scenes/Game.json", R"("_levelProgressionCurve": \[\[[^\n]*\]\],)",
         R"("_levelProgressionCurve": [[0, 0.5], [20, 0.9]],)",
         "scenes/Game.json: /Level: Game.Level._levelProgressionCurve: asks for no parts after the first"},
        {"a level without its walls pool", "scenes/Game.json", R"("_wallsPool": "[^"]*")", R"("_wallsPool": null)",
         "scenes/Game.json: /Level: Game.Level._wallsPool: not set"},
        {"a part missing a point", "templates/track/parts/EasyGems.json", R"("C_PointTr": "C")", R"("C_PointTr": null)",
         "templates/track/parts/EasyGems.json: /EasyGems: Game.LevelPart.C_PointTr: not set"},
        {"a part whose exit is its entry", "templates/track/parts/EasyGems.json", R"("D_PointTr": "D")",
         R"("D_PointTr": "A")",
         "templates/track/parts/EasyGems.json: /EasyGems: Game.LevelPart.D_PointTr: the exit must lie ahead"},
        {"a spawn point with nothing to place", "templates/track/parts/EasyGems.json",
         R"("_generatedObjectType": \[[^\]]*\])", R"("_generatedObjectType": [])",
         "templates/track/parts/EasyGems.json: /EasyGems/Spawn01: Game.ObstaclesSpawnPoint._generatedObjectType: "
         "lists no object type"},
        {"bonus thresholds out of order", "templates/track/BonusSection.json", R"("_bonusValues": \[[^\]]*\])",
         R"("_bonusValues": [0, 0.4, 0.2, 0.6])",
         "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._bonusValues: thresholds out of order"},
        {"no bonus platform to walk onto", "templates/track/BonusSection.json", R"("_maxMult": \d+)",
         R"("_maxMult": 0)", "templates/track/BonusSection.json: /BonusSection: Game.BonusSection._maxMult: is 0"},
        {"themes without colour schemes", "templates/track/ColorSchemes.json", R"("_colorScemes": \[[^\]]*\])",
         R"("_colorScemes": [])",
         "templates/track/ColorSchemes.json: /ColorSchemes: Game.LevelColorScheme._colorScemes: holds no colour scheme"},
        {"themes without scenery", "templates/track/Environment.json", R"("_poolsEnv": \[[^\]]*\])",
         R"("_poolsEnv": [])",
         "templates/track/Environment.json: /Environment: Game.EnvironmentGenerator._poolsEnv: holds no scenery pool"},
        {"a scenery chunk of no length", "templates/track/EnvChunkHills.json",
         R"("name": "B", "position": \[0, 0, 12\])", R"("name": "B", "position": [0, 0, 0])",
         "templates/track/EnvChunkHills.json: /EnvChunkHills: Game.EnvironmentChunk._point_B: lies 0"},
        {"a cloud without shapes", "templates/track/EnvChunkHills.json", R"("_clouds": \[[^\]]*\])",
         R"("_clouds": [])",
         "templates/track/EnvChunkHills.json: /EnvChunkHills/Cloud: Game.Cloud._clouds: holds no cloud shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string original = Read(c.file);
        const std::string broken =
            std::regex_replace(original, std::regex(c.pattern), c.replacement, std::regex_constants::format_first_only);
        ASSERT_NE(broken, original) << "the case found nothing to break in " << c.file;
        content.Write(c.file, broken);
        const auto run = CheckContent();
        content.Write(c.file, original);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("error: ") + c.message), std::string::npos) << run.output;
    }
}

} // namespace
