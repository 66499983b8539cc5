#include "GameScenarioFixture.h"

#include "racers/PlayerData.h"
#include "spirel/SpirelSettings.h"

#include <numeric>

namespace GameScenario {
namespace {

using App::AutopilotGoal;

/// Drags from a spot no control catches, `pixels` per frame for `frames` frames, then lets go.
void QueueDrag(Engine::ScriptedPointerBackend& pointer, float pixels, int frames)
{
    const Engine::Vec2 from = App::ScreenReader::FreeSpot({App::HeadlessScreenSize.x * 0.5f, 300.0f});
    pointer.Press(from);
    for (int i = 1; i <= frames; ++i) {
        pointer.Move(from + Engine::Vec2{0.0f, pixels * static_cast<float>(i)});
    }
    pointer.Release();
}

} // namespace

class GamePlayScenarioTest : public GameScenarioTest {
protected:
    /// Hands the finger back from the autopilot, lifted.
    void StopAutoplay()
    {
        pointer.SetScript(nullptr);
        pointer.Release();
        Frames(2);
    }
};

TEST_F(GamePlayScenarioTest, ADragBeforeTheStartChangesNothingWhileTheSameDragInTheRaceDoes)
{
    Boot();
    Game::Player& player = HumanRacer();
    const float step = player.SpirelSettings()->CurrentStep();
    const Engine::Vec3 at = player.Position();

    QueueDrag(pointer, 8.0f, 40);
    Frames(45);
    EXPECT_FLOAT_EQ(player.SpirelSettings()->CurrentStep(), step);
    EXPECT_EQ(player.Position(), at);
    EXPECT_TRUE(Shown("MainMenu")) << ShownScreens();
    EXPECT_FALSE(App::TrackReader::Marker()) << "the landing marker shows before the start";
    EXPECT_TRUE(EventsNamed("level_start").empty());

    Click("PLAY");
    EXPECT_TRUE(Shown("Gameplay")) << ShownScreens();
    EXPECT_FALSE(Shown("MainMenu")) << ShownScreens();
    EXPECT_TRUE(App::TrackReader::Marker());
    const float raceStep = player.SpirelSettings()->CurrentStep();
    QueueDrag(pointer, 8.0f, 40);
    Frames(45);
    EXPECT_GT(player.SpirelSettings()->CurrentStep(), raceStep + 1.0f);
}

TEST_F(GamePlayScenarioTest, AWonRaceCreditsThePlatformCoinsRaisesTheLevelAndReportsStartThenWin)
{
    Boot();
    Click("PLAY");
    ASSERT_TRUE(Shown("Gameplay")) << ShownScreens();
    ASSERT_EQ(EventsNamed("level_start").size(), 1u);

    // The autopilot plays on through the screens (a loss, then TRY AGAIN) until a race is won.
    Autoplay(5, 1.0f);
    int levelBefore = StoredLevel();
    float coinsBefore = StoredCoins();
    bool racing = true;
    bool won = false;
    for (int frame = 0; frame < Seconds(600) && !won; ++frame) {
        Frames(1);
        won = Shown("Win");
        if (!racing && Shown("Gameplay")) {
            levelBefore = StoredLevel();
            coinsBefore = StoredCoins();
        }
        racing = Shown("Gameplay");
    }
    ASSERT_TRUE(won) << "no race won in 10 minutes of play; screens: " << ShownScreens();

    const auto& lastPlatform = HumanRacer().LastBonusPoint();
    ASSERT_TRUE(lastPlatform);
    const float coinsPerWin = Game::PlayerData::Instance()->CoinsDefaultForWin();
    EXPECT_FLOAT_EQ(StoredCoins(), coinsBefore + lastPlatform->Mult * coinsPerWin);
    EXPECT_EQ(StoredLevel(), levelBefore + 1);

    // The race's own start and finish: break lines may stand between and after them.
    const auto starts = EventsNamed("level_start");
    const auto finishes = EventsNamed("level_finish");
    ASSERT_FALSE(starts.empty());
    ASSERT_FALSE(finishes.empty());
    const Engine::JsonValue& start = starts.back();
    const Engine::JsonValue& finish = finishes.back();
    EXPECT_EQ(start.Find("event")->AsString(), "level_start");
    EXPECT_EQ(finish.Find("event")->AsString(), "level_finish");
    EXPECT_EQ(Param(start, "level_number").AsInt(), levelBefore + 1);
    EXPECT_EQ(Param(finish, "level_number").AsInt(), levelBefore + 1);
    EXPECT_EQ(Param(finish, "level_count").AsInt(), Param(start, "level_count").AsInt());
    EXPECT_EQ(Param(finish, "result").AsString(), "win");

    StopAutoplay();
    Click("NEXT");
    EXPECT_TRUE(Shown("MainMenu")) << ShownScreens();
    EXPECT_FALSE(Shown("Win")) << ShownScreens();
}

TEST_F(GamePlayScenarioTest, ThreeBreaksInOneZoneLoseTheRaceAndRestartLaysANewTrack)
{
    StoreLevel(12);
    Boot();
    Click("PLAY");
    Autoplay(3, 1.0f, AutopilotGoal::Crash);

    // The crashing autopilot plays on (TRY AGAIN, NEXT LEVEL) until a race is lost on the track: a
    // track may have nothing that breaks a Spirel.
    std::string track = LaneLayout();
    int levelAtStart = StoredLevel();
    int breaks = 0;
    bool wasBroken = false;
    bool racing = true;
    bool lostOnTrack = false;
    for (int frame = 0; frame < Seconds(900) && !lostOnTrack; ++frame) {
        Frames(1);
        if (!racing && Shown("Gameplay")) {
            racing = true;
            breaks = 0;
            levelAtStart = StoredLevel();
        }
        const bool broken = racing && PlayerBroken();
        breaks += broken && !wasBroken ? 1 : 0;
        wasBroken = broken;
        if (racing && (Shown("Lose") || Shown("Win"))) {
            racing = false;
            lostOnTrack = Shown("Lose") && !HumanRacer().Finished();
            if (!lostOnTrack) {
                track = "";
            }
        }
        if (!racing && track.empty() && Shown("MainMenu")) {
            track = LaneLayout();
        }
    }
    ASSERT_TRUE(lostOnTrack) << "no race lost on the track in 15 minutes; screens: " << ShownScreens();
    EXPECT_FALSE(Shown("Gameplay")) << ShownScreens();
    const std::vector<int>& used = HumanRacer().UsedCheckpoints();
    // The zone that lost the race had both its respawns used; every other break was respawned.
    EXPECT_NE(std::find(used.begin(), used.end(), 2), used.end());
    EXPECT_EQ(breaks, std::accumulate(used.begin(), used.end(), 0) + 1);
    EXPECT_GE(breaks, 3);
    EXPECT_EQ(StoredLevel(), levelAtStart);
    const auto finishes = EventsNamed("level_finish");
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(Param(finishes.back(), "result").AsString(), "lose");
    EXPECT_EQ(Param(finishes.back(), "level_number").AsInt(), levelAtStart + 1);

    StopAutoplay();
    Click("AGAIN");
    EXPECT_TRUE(Shown("MainMenu")) << ShownScreens();
    EXPECT_FALSE(Shown("Lose")) << ShownScreens();
    EXPECT_NE(LaneLayout(), track);
}

TEST_F(GamePlayScenarioTest, TheRespawnCountdownShowsThreeTwoOneAcrossTheRestartDelay)
{
    StoreLevel(12);
    Boot();
    Click("PLAY");
    Autoplay(3, 1.0f, AutopilotGoal::Crash);
    // Through as many races as it takes to break the racer once.
    ASSERT_TRUE(FramesUntil([] { return PlayerBroken(); }, Seconds(900)));

    // Each digit in turn, with how many frames it stood, until the label empties again.
    std::vector<std::pair<std::string, int>> shown;
    for (int frame = 0; frame < Seconds(3); ++frame) {
        Frames(1);
        const std::string digit = CountdownDigit();
        if (shown.empty() || shown.back().first != digit) {
            shown.push_back({digit, 0});
        }
        ++shown.back().second;
        if (digit.empty() && shown.size() > 1) {
            break;
        }
        if (!digit.empty()) {
            EXPECT_TRUE(Shown("Respawn")) << "digit " << digit << " on a hidden panel";
        }
    }
    std::vector<std::string> digits;
    for (const auto& [digit, frames] : shown) {
        digits.push_back(digit);
    }
    EXPECT_EQ(digits, (std::vector<std::string>{"", "3", "2", "1", ""}));
    // The restart delay is 1.2 s: each digit stands a third of it.
    const float restartDelay = HumanRacer().RespawnDelay();
    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_NEAR(shown[i].second, restartDelay / 3.0f * 60.0f, 2.0f) << "digit " << shown[i].first;
    }
}

} // namespace GameScenario

namespace GameScenario {

TEST_F(GamePlayScenarioTest, FlipsTakeAbout045SecondsAtTheShortestStepAnd08AtTheLongest)
{
    Boot();
    Click("PLAY");
    ASSERT_TRUE(Shown("Gameplay")) << ShownScreens();
    Game::Player& player = HumanRacer();
    Game::SpirelSettings& settings = *player.SpirelSettings();
    // The step held at each end of its range, as a finger holding still would: the median time from one
    // landing to the next over a few flips (a break in between is left out).
    const auto flipSeconds = [&](float step) {
        std::vector<int> flips;
        int since = -1;
        for (int frame = 0; frame < Seconds(30) && flips.size() < 5; ++frame) {
            settings.ChangeCurrentStep(step);
            const float rearEnd = player.GetSpirel()->StartPoint().z;
            Frames(1);
            if (PlayerBroken()) {
                since = -1;
            } else if (player.GetSpirel()->StartPoint().z != rearEnd) {
                if (since >= 0) {
                    flips.push_back(since + 1);
                }
                since = 0;
            } else if (since >= 0) {
                ++since;
            }
        }
        EXPECT_GE(flips.size(), 3u) << "step " << step;
        std::sort(flips.begin(), flips.end());
        return flips.empty() ? 0.0 : flips[flips.size() / 2] / 60.0;
    };
    const double shortest = flipSeconds(settings.MinStep());
    const double longest = flipSeconds(settings.CurrentMaxStep());
    std::cout << "flip at step " << settings.MinStep() << ": " << shortest << " s, at step " << settings.CurrentMaxStep()
              << ": " << longest << " s\n";
    EXPECT_NEAR(shortest, 0.45, 0.05);
    EXPECT_NEAR(longest, 0.8, 0.06);
}

} // namespace GameScenario
