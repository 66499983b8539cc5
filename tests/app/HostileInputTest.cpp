// The real executable against hostile input at its edges: folders it cannot use, values it cannot take,
// files that are not what they claim. Each is a clear message and a non-zero exit, or a warning and a
// sound default where the game can carry on; never a crash.
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using TestSupport::RunProcess;

namespace {

namespace fs = std::filesystem;

enum class Outcome {
    Refused, ///< a clear error and a non-zero exit
    Runs,    ///< runs to the end, exit 0
};

struct HostileCase {
    const char* what;
    /// "{s}" stands for the test's scratch folder, which holds: file (a plain file), empty/ (an empty
    /// folder), locked/ (no permissions), readonly/ (read and enter only), content/ (a copy of the game's
    /// content), data/ (a fresh data folder).
    const char* arguments;
    Outcome outcome;
    /// Texts the output must hold, in any order.
    std::vector<const char*> mentions;
    /// Permissions mean nothing to root.
    bool needsPermissions = false;
    /// Values written over the fields of the player's Spirel settings in {s}/content, as "field: value".
    std::vector<const char*> settings = {};
    /// A shell command run before the game in the same shell (a `ulimit`, a link); "{s}" as above.
    const char* before = "";
    /// Files the run must not leave behind ("{s}/..."): a write that failed leaves no part of a file.
    std::vector<const char*> absent = {};
};

/// Replaces the value of each named field in a flat JSON object's text.
std::string WithValues(std::string text, const std::vector<const char*>& edits)
{
    for (const std::string edit : edits) {
        const std::string key = "\"" + edit.substr(0, edit.find(':')) + "\"";
        const std::size_t at = text.find(key);
        EXPECT_NE(at, std::string::npos) << key;
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t from = text.find(':', at) + 1;
        const std::size_t to = text.find_first_of(",\n}", from);
        text.replace(from, to - from, edit.substr(edit.find(':') + 1));
    }
    return text;
}

std::string Expand(std::string text, const std::string& scratch)
{
    for (std::size_t at; (at = text.find("{s}")) != std::string::npos;) {
        text.replace(at, 3, scratch);
    }
    return text;
}

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        std::random_device random;
        scratch = fs::temp_directory_path() / ("spirel-hostile-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(scratch / "empty");
        fs::create_directories(scratch / "locked");
        fs::create_directories(scratch / "readonly");
        fs::create_directories(scratch / "data");
        std::ofstream(scratch / "file") << "not a folder";
        fs::copy(SPIREL_TEST_CONTENT_DIR, scratch / "content", fs::copy_options::recursive);
        fs::create_directories(scratch / "data-store-is-a-folder" / "prefs.sqlite3");
        fs::create_directories(scratch / "data-store-is-garbage");
        std::mt19937 bytes(7);
        std::ofstream garbage(scratch / "data-store-is-garbage" / "prefs.sqlite3", std::ios::binary);
        for (int i = 0; i < 8192; ++i) {
            garbage.put(static_cast<char>(bytes()));
        }
        fs::permissions(scratch / "locked", fs::perms::none);
        fs::permissions(scratch / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    }
    void TearDown() override
    {
        fs::permissions(scratch / "locked", fs::perms::owner_all);
        fs::permissions(scratch / "readonly", fs::perms::owner_all);
        fs::remove_all(scratch);
    }

    fs::path scratch;
};

TEST_P(HostileInputTest, IsAClearErrorOrASoundDefaultNeverACrash)
{
    const HostileCase& c = GetParam();
    if (c.needsPermissions && ::geteuid() == 0) {
        GTEST_SKIP() << "runs as root, which reads and writes whatever the permissions say";
    }
    if (!c.settings.empty()) {
        const fs::path file = scratch / "content" / "settings" / "PlayerSpirelSettings.json";
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        std::ofstream(file, std::ios::trunc) << WithValues(text, c.settings);
    }
    std::string arguments = Expand(c.arguments, scratch.string());
    if (arguments.find("--data-dir") == std::string::npos) {
        arguments += " --data-dir " + (scratch / "data").string();
    }
    const std::string before = *c.before ? Expand(c.before, scratch.string()) + "; " : std::string();
    const auto run = RunProcess("(" + before + std::string(SPIREL_EXECUTABLE) + " " + arguments + ")");
    // A crash shows as a signal (exit code -1 here) or a sanitizer's report.
    ASSERT_NE(run.exitCode, -1) << arguments << "\n" << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    if (c.outcome == Outcome::Refused) {
        EXPECT_NE(run.exitCode, 0) << arguments << "\n" << run.output;
    } else {
        EXPECT_EQ(run.exitCode, 0) << arguments << "\n" << run.output;
    }
    for (const char* mention : c.mentions) {
        EXPECT_NE(run.output.find(Expand(mention, scratch.string())), std::string::npos)
            << "missing \"" << mention << "\" for: " << arguments << "\n" << run.output;
    }
    for (const char* file : c.absent) {
        EXPECT_FALSE(fs::exists(Expand(file, scratch.string()))) << file;
    }
}

const HostileCase Cases[] = {
    // Content folders
    {"missing content folder", "--headless --frames 5 --content-dir /nonexistent/spirel", Outcome::Refused,
     {"--content-dir", "/nonexistent/spirel"}},
    {"content folder that is a file", "--headless --frames 5 --content-dir {s}/file", Outcome::Refused,
     {"--content-dir", "{s}/file"}},
    {"empty content folder", "--headless --frames 5 --content-dir {s}/empty", Outcome::Refused,
     {"scenes/InitScene.json", "no such scene file"}},
    {"content check of an empty content folder", "--check-content --content-dir {s}/empty", Outcome::Refused,
     {"{s}/empty", "no content files"}},
    {"unreadable content folder", "--headless --frames 5 --content-dir {s}/locked", Outcome::Refused,
     {"{s}/locked", "cannot be read"}, true},
    {"content check of an unreadable content folder", "--check-content --content-dir {s}/locked", Outcome::Refused,
     {"{s}/locked", "cannot be read"}, true},
    // Data folders
    {"data folder that cannot be made", "--headless --frames 5 --data-dir /proc/spirel-data", Outcome::Refused,
     {"data directory", "/proc/spirel-data"}},
    {"data folder that is a file", "--headless --frames 5 --data-dir {s}/file", Outcome::Refused,
     {"data directory", "{s}/file"}},
    {"read-only data folder", "--headless --frames 5 --data-dir {s}/readonly", Outcome::Refused,
     {"data directory", "{s}/readonly", "not writable"}, true},
    {"data folder inside a read-only one", "--headless --frames 5 --data-dir {s}/readonly/spirel", Outcome::Refused,
     {"data directory", "{s}/readonly/spirel"}, true},
    {"store path taken by a folder", "--headless --frames 5 --data-dir {s}/data-store-is-a-folder", Outcome::Runs,
     {"moved it aside", "game state MainMenu"}},
    {"store file of random bytes", "--headless --frames 5 --data-dir {s}/data-store-is-garbage", Outcome::Runs,
     {"moved it aside", "game state MainMenu"}},
    // Command-line values
    {"zero frames", "--headless --frames 0", Outcome::Refused, {"--frames"}},
    {"negative frames", "--headless --frames -1", Outcome::Refused, {"--frames"}},
    {"fractional frames", "--headless --frames 1.5", Outcome::Refused, {"--frames"}},
    {"frames past int", "--headless --frames 99999999999", Outcome::Refused, {"--frames"}},
    {"frames as a word", "--headless --frames ten", Outcome::Refused, {"--frames"}},
    {"frames without a value", "--headless --frames", Outcome::Refused, {"--frames"}},
    {"negative seed", "--headless --seed -5", Outcome::Refused, {"--seed"}},
    {"seed past 32 bits", "--headless --seed 4294967296", Outcome::Refused, {"--seed"}},
    {"seed as a word", "--headless --seed abc", Outcome::Refused, {"--seed"}},
    {"frame without a screenshot", "--headless --frame 5", Outcome::Refused, {"--frame", "--screenshot"}},
    {"zero screenshot frame", "--screenshot {s}/shot.png --frame 0", Outcome::Refused, {"--frame"}},
    {"screenshot into a missing folder", "--screenshot {s}/no/such/folder/shot.png --frame 1", Outcome::Refused,
     {"{s}/no/such/folder/shot.png"}},
    {"screenshot to a device that is always full", "--screenshot /dev/full --frame 1", Outcome::Refused,
     {"cannot write the screenshot to /dev/full", "No space left on device"}},
    {"screenshot with an empty file name", "--screenshot '' --frame 1", Outcome::Refused, {"--screenshot", "file name"}},
    // 16 blocks hold the log's first lines but not a whole frame; the write fails instead of the kernel
    // killing the game without a word.
    {"screenshot past the file-size limit", "--screenshot {s}/shot.png --frame 1", Outcome::Refused,
     {"cannot write the screenshot to {s}/shot.png", "file-size limit"}, false, {}, "ulimit -f 16", {"{s}/shot.png"}},
    {"mix to a device that is always full", "--headless --autoplay --seed 1 --audio-out /dev/full", Outcome::Refused,
     {"cannot write the mix to /dev/full", "No space left on device"}},
    {"mix past the file-size limit", "--headless --autoplay --seed 1 --audio-out {s}/mix.wav", Outcome::Refused,
     {"cannot write the mix to {s}/mix.wav", "File too large"}, false, {}, "ulimit -f 64", {"{s}/mix.wav"}},
    // A short run's events fit in one buffer: the device refuses them only when they are flushed.
    {"mix's events to a device that is always full", "--headless --frames 5 --audio-out {s}/mix.wav",
     Outcome::Refused, {"cannot write the mix's events to {s}/mix.events.tsv", "No space left on device"}, false, {},
     "ln -s /dev/full {s}/mix.events.tsv"},
    {"unknown scene", "--headless --frames 5 --scene NoSuchScene", Outcome::Refused,
     {"scenes/NoSuchScene.json", "no such scene file"}},
    {"scene named by a path out of the content", "--headless --frames 5 --scene ../../etc/passwd", Outcome::Refused,
     {"--scene", "only letters, digits"}},
    {"unknown flag", "--headless --no-such-flag", Outcome::Refused, {"--no-such-flag"}},
    {"stray argument", "--headless stray", Outcome::Refused, {"stray"}},
    // Settings outside the ranges the editor keeps them in: the game clamps where it reads them.
    {"steps above the editor range", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_minStep: 120", "_maxStep: 150"}},
    {"negative shortest step", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_minStep: -5"}},
    {"maximum step below the shortest", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_maxStep: 0"}},
    {"equal shortest and maximum step", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_minStep: 6", "_maxStep: 6"}},
    {"fill past the whole curve", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_fillPercentage: 7"}},
    {"no rings per unit of step", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_pointsRatio: 0"}},
    {"the most rings per unit of step the editor allows", "--headless --frames 120 --content-dir {s}/content",
     Outcome::Runs, {"game state MainMenu"}, false, {"_pointsRatio: 100"}},
    {"rings per unit of step far past the editor range", "--headless --frames 120 --content-dir {s}/content",
     Outcome::Runs, {"PlayerSpirelSettings.json", "_pointsRatio: 100000 is outside 0.0 to 100.0; using 100.0", "game state MainMenu"}, false,
     {"_pointsRatio: 100000"}},
    {"negative ring radius", "--headless --frames 120 --content-dir {s}/content", Outcome::Runs,
     {"game state MainMenu"}, false, {"_ringRadius: -1"}},
};

INSTANTIATE_TEST_SUITE_P(Edges, HostileInputTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
});

} // namespace
