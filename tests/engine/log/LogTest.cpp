/*
 * Exercises the log's file output in a temporary folder of its own for each test, and the console
 * level. The log has one file at a time for the whole process: setting a path moves the output
 * there, and setting an empty path stops it. Tests set a file, log some lines and read the file
 * back.
 */
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "support/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Engine {
namespace {

using TestSupport::ReadWholeFile;

class LogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name too: under node every process has the same id.
        dir_ = std::filesystem::temp_directory_path() /
               ("spirel_log_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        // File output stops before the folder goes, so a test may leave its file set without later
        // lines being aimed at a removed folder.
        Log::SetFile({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(LogFile, WritesLinesWithLevelsUntilFileOutputStops)
{
    const auto path = dir_ / "logs" / "spirel.log"; // missing folders are created
    ASSERT_TRUE(Log::SetFile(path));
    Log::Info("race started");
    Log::Warning("lap time clamped");
    ASSERT_TRUE(Log::SetFile({}));
    Log::Error("after the file was closed");

    const std::string text = ReadWholeFile(path);
    // Only the level tag and the message are searched for, so anything else on the line is left
    // open.
    EXPECT_NE(text.find("[info] race started"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] lap time clamped"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the file was closed"), std::string::npos) << text;
}

TEST_F(LogFile, SwitchingFilesAppendsAndMovesOutput)
{
    const auto first = dir_ / "first.log";
    const auto second = dir_ / "second.log";
    // The temporary stream closes at the end of this statement, so its text is in the file before
    // the log opens it.
    std::ofstream(second) << "stale text from an earlier run\n";
    ASSERT_TRUE(Log::SetFile(first));
    Log::Info("one");
    ASSERT_TRUE(Log::SetFile(second));
    Log::Info("two");

    EXPECT_NE(ReadWholeFile(first).find("one"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(first).find("two"), std::string::npos);
    // The earlier run's lines stay: a crash is investigated from them at the next start.
    EXPECT_NE(ReadWholeFile(second).find("stale"), std::string::npos);
    // The log still has this file set, so a line must be readable without stopping file output
    // first.
    EXPECT_NE(ReadWholeFile(second).find("two"), std::string::npos);
}

TEST_F(LogFile, UnopenablePathFailsLoudlyAndKeepsThePreviousFile)
{
    const auto path = dir_ / "kept.log";
    ASSERT_TRUE(Log::SetFile(path));
    // A regular file where a folder should be: the log cannot be created below it.
    std::ofstream(dir_ / "not_a_dir") << "x";
    // The failure is reported through the log itself, so the capture has to exist before the
    // failing call.
    LogCapture capture;
    EXPECT_FALSE(Log::SetFile(dir_ / "not_a_dir" / "spirel.log"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "not_a_dir"));
    Log::Info("still here");
    EXPECT_NE(ReadWholeFile(path).find("still here"), std::string::npos);
}

TEST(Log, ConsoleLevelDoesNotFilterCaptures)
{
    Log::SetConsoleLevel(Log::Level::Off);
    LogCapture capture;
    Log::Info("quiet on the console");
    // The level is shared by the whole process and would outlast this test, so it is set back
    // before the check.
    Log::SetConsoleLevel(Log::Level::Info);
    EXPECT_TRUE(capture.Contains(Log::Level::Info, "quiet on the console"));
}

} // namespace
} // namespace Engine
