#include "GameScenarioFixture.h"

#include "app/RaceLog.h"
#include "flow/RaceEvents.h"

namespace GameScenario {

// The report line of an autoplay run against what the screens, the store and the racer showed.
TEST_F(GameScenarioTest, EachRaceLineTellsItsLevelResultBreaksAndEarnedCoins)
{
    StoreLevel(12);
    Boot();
    Autoplay(3, 0.6f, App::AutopilotGoal::Crash);

    App::RaceLog log;
    int races = 0;
    int lostOnTrack = 0;
    // Every break of the player's Spirel as the racer raises it: one laid out again onto something deadly
    // can break again before a frame shows it whole.
    int breaks = 0;
    const std::uint64_t token = Game::RaceEvents::OnEvent().Add([&breaks](const Game::RaceEvent& e) {
        breaks += e.kind == Game::RaceEventKind::Broke && e.racer == Game::PlayerType::Player ? 1 : 0;
    });
    int levelAtStart = 0;
    float coinsAtStart = 0.0f;
    // Four races at least, and on until one is lost on the track (three zones give many respawns).
    for (int frame = 1; frame <= Seconds(1800) && (races < 4 || lostOnTrack == 0) && races < 12; ++frame) {
        Frames(1);
        const bool starting = !log.InRace() && Shown("Gameplay");
        if (starting) {
            breaks = 0;
            levelAtStart = StoredLevel();
            coinsAtStart = StoredCoins();
        }

        const auto race = log.AfterFrame(frame / 60.0);
        if (!race) {
            continue;
        }
        ++races;
        SCOPED_TRACE("race " + std::to_string(races) + ": " + App::RaceLog::ToJson(*race));
        EXPECT_EQ(race->won, Shown("Win"));
        EXPECT_EQ(race->level, levelAtStart + 1);
        EXPECT_EQ(race->deaths, breaks);
        EXPECT_FLOAT_EQ(static_cast<float>(race->coins), StoredCoins() - coinsAtStart);
        EXPECT_GT(race->seconds, 0.0);
        const bool onTrack = !race->won && !HumanRacer().Finished();
        lostOnTrack += onTrack ? 1 : 0;
        // The race to the finish line and the bonus walk after it make up the whole race.
        EXPECT_EQ(race->lostOnTrack, onTrack);
        EXPECT_NEAR(race->raceSeconds + race->bonusSeconds, race->seconds, 1e-6);
        EXPECT_EQ(race->bonusSeconds > 0.0, HumanRacer().Finished());
        EXPECT_FALSE(race->parts.empty());
    }
    Game::RaceEvents::OnEvent().Remove(token);
    EXPECT_GE(races, 4) << "screens: " << ShownScreens();
    EXPECT_GT(lostOnTrack, 0) << "no race lost on the track: the breaks were never put to the test";
}

} // namespace GameScenario
