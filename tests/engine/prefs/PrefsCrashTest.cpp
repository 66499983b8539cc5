/*
 * Kills a process that is writing to a preference store at varying moments and checks that nothing
 * it reported as written is lost. Each round spawns the writer on the same store file, lets it run
 * briefly, kills and reaps it, then reads the last wave number from its pipe. The store is
 * reopened in the test process and compared with that number and with the previous round's newest
 * wave.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so the writer inherits the test's
// environment.
extern char** environ;

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int KeyCount = 20;

// A pid of -1 means that nothing was started. LastReportedWave closes the descriptor.
struct Writer {
    pid_t pid = -1;
    int output = -1; ///< Read end of the writer's stdout.
};

Writer SpawnWriter(const fs::path& store)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order, so stdout must be duplicated from the write end before that end is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string path = store.string();
    const std::string keys = std::to_string(KeyCount);
    char* argv[] = {const_cast<char*>(SPIREL_PREFS_CRASH_WRITER), const_cast<char*>(path.c_str()),
                    const_cast<char*>(keys.c_str()), nullptr};
    Writer writer;
    // posix_spawn returns an error number and leaves the pid unspecified on failure, hence the
    // reset.
    if (posix_spawn(&writer.pid, SPIREL_PREFS_CRASH_WRITER, &actions, nullptr, argv, environ) != 0)
        writer.pid = -1;
    // The parent's write end has to be closed as well, or the read loop in LastReportedWave would
    // never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    writer.output = fds[0];
    return writer;
}

// The last wave the writer reported as fully committed, 0 if none.
int LastReportedWave(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // Only lines ended by a newline count, so a cut-off tail is ignored: "7\n8\n9" gives 8.
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos)
        return 0;
    const std::size_t previous = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
    return std::stoi(text.substr(start, end - start));
}

TEST(PrefsCrash, WriterKilledMidWriteLeavesEveryCommittedWaveIntact)
{
    const fs::path dir = fs::temp_directory_path() / ("spirel_prefs_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path storePath = dir / "prefs.sqlite3";

    // The fixed seed repeats the delays from run to run, though where in a wave the kill lands
    // still varies.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(50, 300);
    int newestWave = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Writer writer = SpawnWriter(storePath);
        ASSERT_GT(writer.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(writer.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer.pid, &status, 0), writer.pid);
        // A writer that stopped by itself, for example on bad arguments, would make the round
        // meaningless.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited on its own";
        const int reported = LastReportedWave(writer.output);

        // Capturing starts before the store opens, so any complaint during recovery fails the
        // test.
        LogCapture capture;
        const auto store = PrefsStore::OpenFile(storePath);
        for (const LogCapture::Line& line : capture.Lines())
            ADD_FAILURE() << "reopening logged: " << line.text;

        // A wave sets key_0 first, so the keys read as one wave w followed by w - 1 from the point of the kill.
        std::vector<int> values;
        for (int i = 0; i < KeyCount; ++i) {
            const std::string key = "key_" + std::to_string(i);
            values.push_back(store->GetInt(key, 0));
            // Waves count from 1, so a key that exists but reads as the default 0 holds no usable
            // int.
            EXPECT_EQ(store->HasKey(key), values.back() > 0) << key << " holds something that is not an int";
            if (i > 0) {
                EXPECT_LE(values[i], values[i - 1]) << key;
            }
        }
        // Killed after key_4 of wave 9 on top of a complete wave 8, the store reads 9 for key_0 to
        // key_4 and 8 for the rest, and lastFull is 8.
        EXPECT_LE(values.front() - values.back(), 1);
        const int lastFull = values.back();
        const std::string waveText = store->GetString("wave", "0");
        // The text is written after all the keys, so a kill in between leaves it one wave behind
        // them.
        EXPECT_TRUE(waveText == std::to_string(lastFull) || waveText == std::to_string(lastFull - 1)) << waveText;
        // Not an equality, because the kill can fall after a wave is written but before it is
        // reported.
        EXPECT_GE(lastFull, reported) << "a wave reported as written was lost";
        EXPECT_GE(values.front(), newestWave) << "the store went back in time";
        newestWave = values.front();
    }
    EXPECT_GT(newestWave, 10) << "the writer barely wrote anything; the test proved little";
    fs::remove_all(dir);
}

} // namespace
} // namespace Engine
