// The game killed outright at random moments of its races, again and again, on one data folder: the
// store always opens as it is, and progress once stored never goes back.
#include "support/RunProcess.h"

#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Progress {
    int level = 0;
    float coins = 0.0f;
    int races = 0;
};

/// Starts an autoplay run of more races than it can finish before it is killed; output goes nowhere.
pid_t StartRacing(const fs::path& dataDir, unsigned seed)
{
    const std::string seedText = std::to_string(seed);
    const std::string dataText = dataDir.string();
    std::vector<const char*> argv = {SPIREL_EXECUTABLE, "--headless", "--autoplay", "--races", "100000", "--seed",
                                     seedText.c_str(),  "--data-dir", dataText.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? pid : -1;
}

class CrashSafetyScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        dataDir = fs::temp_directory_path() / ("spirel-crash-safety-" + std::to_string(random()));
    }
    void TearDown() override { fs::remove_all(dataDir); }

    /// What the store holds now, opened as the next run of the game would open it.
    Progress Stored()
    {
        auto store = Engine::PrefsStore::OpenFile(dataDir / "prefs.sqlite3");
        return {store->GetInt("Level_d_int", 0), store->GetFloat("PlayerCoins_d_float", 0.0f),
                store->GetInt("LevelCount_d_int", 0)};
    }

    /// Files the store moved aside as unusable; a kill must never leave one.
    std::vector<std::string> MovedAside() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path().filename().string());
            }
        }
        return found;
    }

    fs::path dataDir;
};

TEST_F(CrashSafetyScenarioTest, KilledAtRandomMomentsTheStoreOpensAndProgressNeverGoesBack)
{
    // The kill moments are drawn from a fixed seed; where in a race each one lands depends on the machine,
    // and the checks hold wherever it lands.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(20, 1500);
    Progress last;
    for (int round = 1; round <= 12; ++round) {
        const pid_t pid = StartRacing(dataDir, static_cast<unsigned>(round));
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Anything but our kill is the game failing on its own.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the game ended by itself with status " << status;

        const Progress now = Stored();
        EXPECT_EQ(MovedAside(), std::vector<std::string>{}) << "round " << round;
        EXPECT_GE(now.level, last.level) << "round " << round;
        EXPECT_GE(now.coins, last.coins) << "round " << round;
        EXPECT_GE(now.races, last.races) << "round " << round;
        last = now;
    }

    // A run left alone afterwards goes on from the stored level and stores its own races on top.
    const auto run = TestSupport::RunProcess(std::string(SPIREL_EXECUTABLE) +
                                             " --headless --autoplay --races 2 --seed 99 --data-dir " + dataDir.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("{\"level\":" + std::to_string(last.level + 1) + ","), std::string::npos) << run.output;
    const Progress after = Stored();
    EXPECT_EQ(after.races, last.races + 2);
    EXPECT_GE(after.level, last.level);
    EXPECT_GE(after.coins, last.coins);
    EXPECT_EQ(MovedAside(), std::vector<std::string>{});
}

} // namespace
