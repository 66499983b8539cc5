/*
 * Runs the built executable as a separate process with --autoplay and judges it by its exit code
 * and the JSON lines it prints. Each test gets its own data folder under the system's temporary
 * directory, which the fixture deletes afterwards. Output passes from the fixture's command
 * wrapper to a parser that keeps line order, so the tests can read the race reports by index and
 * take the last object as the summary. The flag error test bypasses that wrapper and runs its
 * commands directly.
 */
#include "support/RunProcess.h"

#include "engine/json/JsonSerializer.h"
#include "engine/json/JsonValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::RunProcess;

namespace {

/// The real executable playing on its own: `spirel --headless --autoplay ...`.
class AutoplayScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // Only the path is made here; the folder is left for the executable to create. The random
        // suffix keeps runs at the same time from sharing stored progress.
        dataDir = std::filesystem::temp_directory_path() / ("spirel-autoplay-" + std::to_string(random()));
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // The parentheses group the command in a subshell, so the redirection covers all of it. The
    // data folder is always passed, so repeated calls within one test share stored progress.
    TestSupport::ProcessResult Spirel(const std::string& arguments)
    {
        // Standard error carries the log; the JSON report is on standard output alone.
        return RunProcess("(" + std::string(SPIREL_EXECUTABLE) + " --data-dir " + dataDir.string() + " " + arguments +
                          " 2>/dev/null)");
    }

    /// Every line of the output that is a JSON object.
    static std::vector<Engine::JsonValue> JsonLines(const std::string& output)
    {
        std::vector<Engine::JsonValue> out;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            // Other output is skipped, but a line that starts with a brace must parse as JSON.
            if (!line.empty() && line.front() == '{') {
                out.push_back(Engine::JsonSerializer::FromJson(line));
            }
        }
        return out;
    }

    std::filesystem::path dataDir;
};

} // namespace

TEST_F(AutoplayScenarioTest, FiftyRacesAtSeedSevenEndWithWinsAndLossesAndNeverHang)
{
    auto run = Spirel("--headless --autoplay --races 50 --seed 7");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = JsonLines(run.output);
    ASSERT_EQ(lines.size(), 51u) << run.output;
    int wins = 0;
    int losses = 0;
    for (std::size_t i = 0; i < 50; ++i) {
        const Engine::JsonValue& race = lines[i];
        for (const char* key : {"level", "result", "seconds", "deaths", "coins"}) {
            // Find gives null for an absent key, so this must be fatal before the results are
            // dereferenced below.
            ASSERT_NE(race.Find(key), nullptr) << key << " missing in race " << i << ": " << run.output;
        }
        const std::string& result = race.Find("result")->AsString();
        // A result that is neither word counts for neither side, so the two tallies need not add
        // up to 50.
        wins += result == "win" ? 1 : 0;
        losses += result == "lose" ? 1 : 0;
        EXPECT_GT(race.Find("seconds")->AsDouble(), 0.0);
        EXPECT_GE(race.Find("level")->AsInt(), 1);
        // A loss on the track takes three breaks in one zone; a race never has fewer breaks than none.
        EXPECT_GE(race.Find("deaths")->AsInt(), 0);
    }
    EXPECT_GT(wins, 0) << run.output;
    EXPECT_GT(losses, 0) << run.output;
    const Engine::JsonValue& summary = lines.back();
    EXPECT_EQ(summary.Find("races")->AsInt(), 50);
    // The summary's totals are checked against the tallies counted from the race lines, not
    // against fixed numbers.
    EXPECT_EQ(summary.Find("wins")->AsInt(), wins);
    EXPECT_EQ(summary.Find("losses")->AsInt(), losses);
    EXPECT_FALSE(summary.Find("stuck")->AsBool());
    EXPECT_GT(summary.Find("simulated_seconds")->AsDouble(), 0.0);
}

TEST_F(AutoplayScenarioTest, TheSameSeedPlaysTheSameRaces)
{
    auto first = Spirel("--headless --autoplay --races 3 --seed 4 --skill 0.5");
    // Stored progress would carry over and start the second run from another level, so the folder
    // is emptied to give both runs the same start.
    std::filesystem::remove_all(dataDir);
    auto second = Spirel("--headless --autoplay --races 3 --seed 4 --skill 0.5");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // Cuts the output just before the summary, so only what precedes it is compared. Without a
    // summary, find returns npos and the whole output is kept.
    auto races = [](const std::string& output) { return output.substr(0, output.find("{\"summary\"")); };
    EXPECT_EQ(races(first.output), races(second.output));
    // Three races and a summary. Without this, two outputs with no races at all would also compare
    // equal.
    EXPECT_EQ(JsonLines(first.output).size(), 4u) << first.output;
}

TEST_F(AutoplayScenarioTest, AGameWithNoRaceToStartIsReportedStuckAndFails)
{
    // The Spirel test scene has no screens and no state machine: no race ever begins.
    auto run = Spirel("--headless --autoplay --scene SpirelTest --seed 1");
    EXPECT_NE(run.exitCode, 0) << run.output;
    const auto lines = JsonLines(run.output);
    // One line gives the reason as text and the summary follows; "stuck" is a string in the first
    // and a boolean in the second.
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines.front().Find("stuck")->AsString(), "no race started");
    EXPECT_TRUE(lines.back().Find("stuck")->AsBool());
    EXPECT_EQ(lines.back().Find("races")->AsInt(), 0);
}

TEST_F(AutoplayScenarioTest, BadAutoplayValuesAreErrorsNamingTheFlag)
{
    struct Case {
        const char* arguments;
        const char* named;
    };
    // Covers a zero count, a count that is not a number, and skills above and below the accepted
    // range. The last two leave out --autoplay, so the error has to name that missing flag rather
    // than the one given.
    const Case cases[] = {
        {"--headless --autoplay --races 0", "--races"},
        {"--headless --autoplay --races many", "--races"},
        {"--headless --autoplay --skill 2", "--skill"},
        {"--headless --autoplay --skill -0.1", "--skill"},
        {"--headless --races 3", "--autoplay"},
        {"--headless --skill 0.5", "--autoplay"},
    };
    for (const Case& c : cases) {
        // Run without the fixture's wrapper, which would throw away a message written to standard
        // error.
        auto run = RunProcess(std::string(SPIREL_EXECUTABLE) + " --data-dir " + dataDir.string() + " " + c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.arguments << "\n" << run.output;
    }
}
