/*
 * Starts the game executable as a separate process on a private temporary directory, then checks
 * what it printed and what it left on disk. SetUp picks the directory, Spirel() runs the game to
 * its exit, and only then does a test open the store named by Prefs(). Runs inside one test share
 * dataDir, so a second Spirel() call starts from whatever the first one stored.
 */
#include "support/RunProcess.h"

#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using TestSupport::RunProcess;

namespace {

class PersistenceScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the paths are composed here and no directory is made, so a test can begin with no
        // store at all. A test that needs files before the first run creates the directories
        // itself.
        std::random_device random;
        root = std::filesystem::temp_directory_path() / ("spirel-scenario-" + std::to_string(random()));
        dataDir = root / "data";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    TestSupport::ProcessResult Spirel(const std::string& extra = "")
    {
        // `extra` is joined directly to the data directory's path, so it has to begin with a
        // space, as " --content-dir " does.
        return RunProcess(std::string(SPIREL_EXECUTABLE) + " --headless --frames 120 --seed 1 --data-dir " +
                          dataDir.string() + extra);
    }

    std::filesystem::path Prefs() const { return dataDir / "prefs.sqlite3"; }

    /// The shipped content plus a provider that logs what the framework reports.
    std::filesystem::path ContentWithLogProvider()
    {
        std::filesystem::path content = root / "content";
        // A recursive copy creates `content` itself but not its missing parents, so root has to
        // exist first.
        std::filesystem::create_directories(root);
        std::filesystem::copy(SPIREL_TEST_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content / "templates" / "analytics");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before a process reads it.
        std::ofstream(content / "templates" / "analytics" / "LogProvider.json")
            << R"({ "name": "LogProvider", "components": [ { "type": "Nimbra.LogAnalyticsProvider" } ] })";
        return content;
    }

    // Binary mode keeps the bytes as they are, which the comparison with the corrupt store's
    // contents relies on. A file that cannot be opened gives an empty string.
    static std::string ReadAll(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
    std::filesystem::path dataDir;
};

} // namespace

TEST_F(PersistenceScenarioTest, FirstLaunchIsRecordedByTheFirstRunAndKeptByTheNext)
{
    ASSERT_FALSE(std::filesystem::exists(Prefs()));

    auto first = Spirel();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    {
        // The inner scope drops this handle on the store before the second process opens the same
        // file.
        auto store = Engine::PrefsStore::OpenFile(Prefs());
        // A headless run that stays in the main menu stores nothing else.
        EXPECT_EQ(store->Keys(), (std::vector<std::string>{"FirstLaunch"}));
        EXPECT_EQ(store->GetInt("FirstLaunch", 0), 1);
    }

    auto second = Spirel();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    auto store = Engine::PrefsStore::OpenFile(Prefs());
    // The default of 0 differs from the expected 1, so a missing key fails the check instead of
    // passing unnoticed.
    EXPECT_EQ(store->GetInt("FirstLaunch", 0), 1);

    // The game scene's social SDK activation lands in the data directory, once per run.
    std::string events = ReadAll(dataDir / "events.jsonl");
    std::size_t activations = 0;
    // Resuming one character past a match counts each occurrence once: after a hit at 10 the
    // search goes on from 11. A missing events file reads as empty and gives a count of zero.
    for (std::size_t at = events.find("\"activate_app\""); at != std::string::npos;
         at = events.find("\"activate_app\"", at + 1)) {
        ++activations;
    }
    EXPECT_EQ(activations, 2u) << events;
}

TEST_F(PersistenceScenarioTest, ProvidersHearTheFirstLaunchOnlyOnTheFirstRun)
{
    const std::string content = " --content-dir " + ContentWithLogProvider().string();
    auto first = Spirel(content);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::size_t firstLaunch = first.output.find("Analytics: First Launch");
    ASSERT_NE(firstLaunch, std::string::npos) << first.output;
    // Searching from the position of the first launch line also checks the order: an App Launch
    // printed only before it would not be found.
    EXPECT_NE(first.output.find("Analytics: App Launch", firstLaunch), std::string::npos) << first.output;

    // Content and arguments are the same as in the first run, so the data directory is what tells
    // the two launches apart.
    auto second = Spirel(content);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("Analytics: First Launch"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Analytics: App Launch"), std::string::npos) << second.output;
}

TEST_F(PersistenceScenarioTest, CorruptStoreIsKeptAsideWithAWarningAndTheGamePlaysOn)
{
    std::filesystem::create_directories(dataDir);
    std::string garbage;
    for (int i = 0; i < 512; ++i) {
        // The changing number (0, 7919, 15838 and so on) makes the lines differ, so a shortened or
        // reordered copy would not compare equal later.
        garbage += "not a database, just noise " + std::to_string(i * 7919) + "\n";
    }
    std::ofstream(Prefs(), std::ios::binary) << garbage;

    auto run = Spirel();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[warning] Preference store"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("moved it aside"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Ran 120 headless frames: scene 'Game', game state MainMenu"), std::string::npos)
        << run.output;

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // The trailing part of the prefix keeps the fresh prefs.sqlite3 out of the list.
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
            aside.push_back(entry.path());
        }
    }
    // This has to stop the test on a wrong count, because front() needs a non-empty vector.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside.front()), garbage);

    // The fresh store took its place and the run recorded into it.
    auto store = Engine::PrefsStore::OpenFile(Prefs());
    EXPECT_EQ(store->GetInt("FirstLaunch", 0), 1);
}
