/*
 * Lets the autopilot play races in the running game and checks the events they raise. The fixture
 * listens for its whole lifetime and appends a copy of each event to `heard`; Of() then picks out
 * one kind for one racer, in the order heard. While a race that ended the wrong way shows its end
 * screen, the tests empty `heard`, so the checks after the loop read the race that ended it.
 */
#include "GameScenarioFixture.h"

#include "flow/RaceEvents.h"
#include "spirel/SpirelSettings.h"

#include <string>
#include <vector>

namespace GameScenario {
namespace {

/// A copy of a race event that outlives the raise.
struct Heard {
    Game::RaceEventKind kind;
    Game::PlayerType racer;
    float value;
    int count;
    std::string hitName;
    int hitLayer;
    bool lastChance;
    bool lostByBreaks;
};

} // namespace

class RaceEventsScenarioTest : public GameScenarioTest {
protected:
    std::vector<Heard> heard;
    std::uint64_t token = 0;

    RaceEventsScenarioTest()
    {
        token = Game::RaceEvents::OnEvent().Add([this](const Game::RaceEvent& e) {
            // The values fill Heard by position, so their order must follow its members; swapping
            // the two flags at the end would still compile. The name becomes a string of its own
            // here.
            heard.push_back({e.kind, e.racer, e.value, e.count, std::string(e.hitName), e.hitLayer, e.lastChance,
                             e.lostByBreaks});
        });
    }
    // The listener captures `this`, so it has to be removed before the fixture is gone, or a later
    // event would write into a destroyed vector.
    ~RaceEventsScenarioTest() override { Game::RaceEvents::OnEvent().Remove(token); }

    // With the default racer the bot's events are left out, which is why a check such as exactly
    // one FinishCrossed can hold while both race.
    std::vector<Heard> Of(Game::RaceEventKind kind, Game::PlayerType racer = Game::PlayerType::Player) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.kind == kind && h.racer == racer) {
                out.push_back(h);
            }
        }
        return out;
    }
};

TEST_F(RaceEventsScenarioTest, AWonRaceIsHeardStepByStepFromTheFirstLandingToThePlatformItPaysFor)
{
    Boot();
    Click("PLAY");
    Autoplay(5, 1.0f);
    bool won = false;
    // One frame passes per turn and the screen is read right after it, so the loop ends on the
    // first frame that shows Win, or when the frame budget runs out.
    for (int frame = 0; frame < Seconds(600) && !won; ++frame) {
        if (Shown("Lose")) {
            heard.clear();  // the autopilot plays again; only the won race is read
        }
        Frames(1);
        won = Shown("Win");
    }
    ASSERT_TRUE(won) << "no race won in 10 minutes of play; screens: " << ShownScreens();

    const auto& settings = *HumanRacer().SpirelSettings();
    const auto landings = Of(Game::RaceEventKind::Landed);
    ASSERT_GE(landings.size(), 5u);
    for (const Heard& landing : landings) {
        EXPECT_GE(landing.value, settings.MinStep() - 0.01f);
    }
    EXPECT_FALSE(Of(Game::RaceEventKind::Landed, Game::PlayerType::Bot).empty());
    EXPECT_EQ(Of(Game::RaceEventKind::FinishCrossed).size(), 1u);

    const auto platforms = Of(Game::RaceEventKind::BonusPlatformReached);
    ASSERT_FALSE(platforms.empty());
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        // Indices must run 0, 1, 2 without a gap or a repeat.
        EXPECT_EQ(platforms[i].count, static_cast<int>(i)) << "platforms are reached one after the other";
    }
    const auto gems = Of(Game::RaceEventKind::GemTaken);
    for (std::size_t i = 1; i < gems.size(); ++i) {
        // A count either grows by one or restarts: 1, 2, 3, 1, 2 passes, while 1, 3 or 2, 2 fails.
        EXPECT_TRUE(gems[i].count == gems[i - 1].count + 1 || gems[i].count == 1) << "a run of gems counts up";
    }

    const auto won_ = Of(Game::RaceEventKind::RaceWon);
    ASSERT_EQ(won_.size(), 1u);
    EXPECT_TRUE(Of(Game::RaceEventKind::RaceLost).empty());
    // The win has to report the same platform the racer ended on, both its index and its
    // multiplier.
    EXPECT_EQ(won_.front().count, HumanRacer().LastBonusPoint()->ID);
    EXPECT_FLOAT_EQ(won_.front().value, HumanRacer().LastBonusPoint()->Mult);
}

TEST_F(RaceEventsScenarioTest, BreaksNameWhatWasHitAndTheThirdInOneZoneLosesByBreaks)
{
    StoreLevel(12);
    Boot();
    Click("PLAY");
    Autoplay(3, 1.0f, App::AutopilotGoal::Crash);
    bool lostByBreaks = false;
    for (int frame = 0; frame < Seconds(900) && !lostByBreaks; ++frame) {
        // A Lose screen alone does not tell how the race was lost. Finished() separates a racer
        // who crossed the line too late from one who never got there, and only the second ends the
        // loop.
        if (Shown("Win") || (Shown("Lose") && HumanRacer().Finished())) {
            heard.clear();  // a race that reached the finish; the autopilot plays on
        }
        Frames(1);
        lostByBreaks = Shown("Lose") && !HumanRacer().Finished();
    }
    ASSERT_TRUE(lostByBreaks) << "no race lost on the track in 15 minutes; screens: " << ShownScreens();

    const auto breaks = Of(Game::RaceEventKind::Broke);
    ASSERT_GE(breaks.size(), 3u);
    for (const Heard& b : breaks) {
        EXPECT_FALSE(b.hitName.empty());
        EXPECT_TRUE(b.hitLayer == 12 || b.hitLayer == 14) << b.hitName << " on layer " << b.hitLayer;
    }
    EXPECT_TRUE(breaks.back().lastChance);
    // Writing the bound as i + 1 leaves out the final break, the one that was the last chance.
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        EXPECT_FALSE(breaks[i].lastChance) << "break " << i << " was respawned";
    }
    // Every respawned break counted down three, two, one.
    std::vector<int> ticks;
    // This reads `heard` directly, so ticks are collected whichever racer they name.
    for (const Heard& h : heard) {
        if (h.kind == Game::RaceEventKind::CountdownTick) {
            ticks.push_back(h.count);
        }
    }
    // The last break has no respawn and so no countdown: 3 breaks give 2 respawns and 6 ticks.
    ASSERT_EQ(ticks.size(), 3 * (breaks.size() - 1));
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // The remainder restarts the expected count every three ticks: i = 0, 1, 2 gives 3, 2, 1,
        // and i = 3 gives 3 again.
        EXPECT_EQ(ticks[i], 3 - static_cast<int>(i % 3));
    }
    const auto lost = Of(Game::RaceEventKind::RaceLost);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_TRUE(lost.front().lostByBreaks);
}

} // namespace GameScenario
