/*
 * Runs the built executable as a separate process and judges it by exit code, captured output and
 * the files it leaves behind. Each test gets its own randomly named data directory, which the
 * fixture removes afterwards, so runs share no state. Most tests go through one helper that
 * supplies that directory; the last builds its own command because it needs a data path that
 * cannot work. Failure cases check that the message names the faulty input as well as that the
 * exit code is nonzero.
 */
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using TestSupport::RunProcess;

namespace {

class SpirelCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the path is chosen here; the directory is not created. Tests that put files in it
        // before a run must create it themselves.
        std::random_device random;
        dataDir = std::filesystem::temp_directory_path() / ("spirel-app-test-" + std::to_string(random()));
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    TestSupport::ProcessResult Spirel(const std::string& arguments)
    {
        return RunProcess(std::string(SPIREL_EXECUTABLE) + " --data-dir " + dataDir.string() + " " + arguments);
    }

    std::filesystem::path dataDir;
};

} // namespace

TEST_F(SpirelCommandTest, HeadlessBootReachesTheMainMenuOfTheGameScene)
{
    auto run = Spirel("--headless --frames 120 --seed 1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string expected[] = {
        "Booted scene 'InitScene'",
        "Services (10, in order of creation): MonoHelpers, TimeManager, DataManager, SceneManager, "
        "AudioGroupManager, AudioSettingsManager, AudioStreamManager, InputController, NetworkManager, "
        "AnalyticsManager",
        "Switching to the first scene in the background",
        "Scene 'Game' loaded",
        "Game state: MainMenu",
        "Ran 120 headless frames: scene 'Game', game state MainMenu",
    };
    // Each search starts where the previous match ended, so the messages must appear in this
    // order, though other output may lie between them.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        std::size_t found = run.output.find(line, at);
        // This must end the test: npos plus the 20 characters of "Game state: MainMenu" would wrap
        // to 19, and the next search would go on from there.
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << run.output;
        at = found + line.size();
    }
    // A missing log gives an empty string, so the check below fails in that case too.
    std::ifstream log(dataDir / "spirel.log");
    std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logText.find("Game state: MainMenu"), std::string::npos);
}

TEST_F(SpirelCommandTest, BadCommandLineValuesAreClearErrors)
{
    struct Case {
        const char* arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {"--headless --frames 0", "--frames"},
        {"--headless --frames ten", "--frames"},
        {"--headless --seed -5", "--seed"},
        {"--headless --no-such-flag", "no-such-flag"},
        {"--content-dir /no/such/dir", "--content-dir"},
    };
    for (const Case& c : cases) {
        auto run = Spirel(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST_F(SpirelCommandTest, CheckContentPassesOnTheShippedContentAndNamesTheFaultInBrokenContent)
{
    auto good = Spirel("--check-content");
    EXPECT_EQ(good.exitCode, 0) << good.output;

    std::filesystem::path broken = dataDir / "content";
    std::filesystem::create_directories(broken / "scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(broken / "scenes" / "Game.json")
        << R"({ "objects": [ { "name": "GameManager", "components": [ { "type": "Game.GameManager", "_speed": 2 } ] } ] })";
    auto bad = Spirel("--check-content --content-dir " + broken.string());
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("scenes/Game.json"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("/GameManager"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("_speed"), std::string::npos) << bad.output;
}

TEST_F(SpirelCommandTest, UnwritableDataDirectoryIsAClearError)
{
    std::filesystem::create_directories(dataDir);
    // A regular file used as a parent directory blocks creation of "sub" even for root, which
    // permission bits would not.
    std::ofstream(dataDir / "file") << "x";
    auto run = RunProcess(std::string(SPIREL_EXECUTABLE) + " --headless --frames 1 --data-dir " +
                          (dataDir / "file" / "sub").string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("data directory"), std::string::npos) << run.output;
}
