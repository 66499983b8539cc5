// Two games on one data folder: the second says so and stops, and the first one's progress stays its own.
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PrefsStore.h"
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::RunProcess;

TEST(DataFolderLockTest, ASecondGameOnAFolderInUseSaysSoAndStopsBeforeTouchingTheProgress)
{
    const fs::path dir = fs::temp_directory_path() / ("spirel-folder-lock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        const auto store = Engine::PrefsStore::OpenFile(dir / "prefs.sqlite3");
        store->SetInt("Level_d_int", 40);
    }
    const std::string game = std::string(SPIREL_EXECUTABLE) + " --headless --frames 5 --data-dir " + dir.string();
    {
        // This process is the first game.
        const Engine::DataFolderLock first(dir);
        ASSERT_TRUE(first.Held());
        EXPECT_FALSE(Engine::DataFolderLock(dir).Held());
        const auto second = RunProcess(game);
        EXPECT_NE(second.exitCode, 0) << second.output;
        EXPECT_NE(second.output.find("another game is using this data folder"), std::string::npos) << second.output;
        EXPECT_NE(second.output.find(dir.string()), std::string::npos) << second.output;
        EXPECT_EQ(second.output.find("game state"), std::string::npos) << second.output;
    }
    // Once the first is gone the folder is free again, and the progress is as the first left it.
    const auto next = RunProcess(game);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.output.find("another game"), std::string::npos) << next.output;
    EXPECT_EQ(Engine::PrefsStore::OpenFile(dir / "prefs.sqlite3")->GetInt("Level_d_int", 0), 40);
    fs::remove_all(dir);
}

} // namespace
