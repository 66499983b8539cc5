#include "BotRace.h"

#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <sstream>

namespace BotRaceTest {
namespace {

// Seeds run from 1 to this number for each level, so four levels make 80 races.
constexpr int Seeds = 20;
// A race of the longest track takes well under this; a racer still on its way then is stuck.
constexpr double RaceLimitSeconds = 240.0;

struct LevelCase {
    int storedLevel;
    /// Seeds whose race must end with the bot's bonus walk.
    int mustWalk;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the namespace of LevelCase.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.storedLevel; }

class BotRaces : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BotRaces, TheBotRacesEveryGeneratedTrackToItsBonusLaneInBoundedTime)
{
    const int storedLevel = GetParam().storedLevel;
    // One runner serves all seeds: Run builds a new runtime and stores the level again each time,
    // while the loaded content is shared.
    RaceRunner runner;
    std::vector<double> seconds;
    int walked = 0;
    int deaths = 0;
    std::ostringstream table;
    for (std::uint32_t seed = 1; seed <= Seeds; ++seed) {
        const RaceResult race = runner.Run(storedLevel, seed, RaceLimitSeconds);
        table << "  seed " << seed << ": " << race.parts << " parts, " << race.trackLength << " long; bot "
              << Describe(race.bot.outcome) << " after " << race.bot.seconds << " s, " << race.bot.deaths
              << " deaths" << DescribeDeaths(race, race.bot) << ", platform " << race.bot.lastPlatform << "; stand-in " << Describe(race.standIn.outcome)
              << " after " << race.standIn.seconds << " s, " << race.standIn.deaths << " deaths\n";
        // Names the level and seed in any failure below, up to the end of this loop pass.
        SCOPED_TRACE(testing::Message() << "level " << storedLevel << " seed " << seed);
        EXPECT_NE(race.bot.outcome, Outcome::Stuck);
        EXPECT_NE(race.standIn.outcome, Outcome::Stuck);
        if (race.bot.outcome == Outcome::Walked) {
            ++walked;
            // Only completed walks enter the median; a lost race would distort it with the time of
            // its last fall. With no walks at all, Median returns 0.
            seconds.push_back(race.bot.seconds);
            // The bot ends its walk on a platform of its own lane, beyond the finish line.
            EXPECT_GE(race.bot.lastPlatform, 0);
        }
        deaths += race.bot.deaths;
    }
    // Printed on success too, and before the final check, so the table is there whenever that
    // check fails.
    std::printf("level %d: %d of %d seeds walked the bonus lane, median race %.1f s, %d bot deaths\n%s",
                storedLevel, walked, Seeds, Median(seconds), deaths, table.str().c_str());
    EXPECT_GE(walked, GetParam().mustWalk);
}

// Each case demands all 20 seeds, so 19 walks and one bot left lying already fail the level. The
// lambda names the cases Level0, Level3 and so on, using only characters GoogleTest allows in test
// names.
INSTANTIATE_TEST_SUITE_P(StoredLevels, BotRaces,
                         ::testing::Values(LevelCase{0, Seeds}, LevelCase{3, Seeds}, LevelCase{6, Seeds},
                                           LevelCase{15, Seeds}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.storedLevel); });

} // namespace
} // namespace BotRaceTest

namespace BotRaceTest {
namespace {

TEST(BotRaceScene, TheExecutableRunsTheSceneAndItsPlayButtonStartsTheRace)
{
    std::random_device random;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("spirel-botrace-" + std::to_string(random()));
    const std::string spirel = std::string(SPIREL_EXECUTABLE) + " --headless --scene BotRaceTest --seed 2 --data-dir " +
                               dataDir.string();
    // Without autoplay nothing presses PLAY, so after 120 frames the game must still be in
    // MainMenu.
    const auto standing = TestSupport::RunProcess(spirel + " --frames 120");
    EXPECT_EQ(standing.exitCode, 0) << standing.output;
    EXPECT_NE(standing.output.find("Ran 120 headless frames: scene 'BotRaceTest', game state MainMenu"),
              std::string::npos)
        << standing.output;
    // The autopilot presses PLAY like a person; the race start is reported to analytics.
    const auto racing = TestSupport::RunProcess(spirel + " --frames 600 --autoplay");
    EXPECT_EQ(racing.exitCode, 0) << racing.output;
    // If the journal was never written, the stream yields an empty string and the search below
    // fails.
    std::ifstream events(dataDir / "events.jsonl");
    const std::string journal((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(journal.find("level_start"), std::string::npos) << journal;
    // The checks above are all non-fatal, so a failed one still reaches this cleanup.
    std::filesystem::remove_all(dataDir);
}

} // namespace
} // namespace BotRaceTest
