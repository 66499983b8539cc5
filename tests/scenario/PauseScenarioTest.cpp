#include "GameScenarioFixture.h"

#include "engine/core/AppEvents.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "flow/RaceEvents.h"
#include "flow/ui/UIPausePanel.h"
#include "racers/BotPlayer.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace GameScenario {
namespace {

/// How a case pauses the race and lets it go on again.
enum class Way { Button, Key, FocusLost };

struct PauseCase {
    const char* name;
    Way pause;
    Way resume;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

/// One whole game in this process: the autopilot plays one race from PLAY to its end screen; the race
/// can be held paused for a while on the way. Its finger is fed the autopilot's samples, except while
/// paused, when it rests where it was (a player's hand does not steer a paused race).
class OneRace : public GameScenarioTest {
public:
    void TestBody() override {}

    struct Played {
        /// Every race event, as text, in order: kind, racer, count, value and where.
        std::vector<std::string> heard;
        std::string endScreen;
        float coins = 0.0f;
    };

    /// `pauseFrom` frames into the race, `pause` holds it for `pausedFrames`, then `resume` lets go.
    Played Play(std::optional<PauseCase> pausing, int pauseFrom, int pausedFrames)
    {
        Played played;
        const std::uint64_t token = Game::RaceEvents::OnEvent().Add([&](const Game::RaceEvent& e) {
            char line[160];
            std::snprintf(line, sizeof line, "%d %d %d %.4f (%.3f %.3f %.3f) %d", static_cast<int>(e.kind),
                          static_cast<int>(e.racer), e.count, static_cast<double>(e.value),
                          static_cast<double>(e.position.x), static_cast<double>(e.position.y),
                          static_cast<double>(e.position.z), e.lostByBreaks ? 1 : 0);
            played.heard.emplace_back(line);
        });
        Boot();
        Click("PLAY");
        autopilot = std::make_unique<App::Autopilot>(5, 0.75f);
        bool frozen = false;
        Engine::PointerSample last;
        pointer.SetScript([&](std::uint64_t) {
            if (!frozen) {
                last = autopilot->NextSample();
                return last;
            }
            Engine::PointerSample still = last;
            still.pressedSince = false;
            still.releasedSince = false;
            return still;
        });
        int frame = 0;
        for (; frame < Seconds(300) && !Shown("Win") && !Shown("Lose"); ++frame) {
            if (pausing && frame == pauseFrom) {
                frozen = true;
                Act(pausing->pause);
                EXPECT_TRUE(PausePanel().HoldsPause()) << pausing->name;
                EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
                // The flipping end shows the last frame's share of the flip one frame late.
                Frames(1);
                const Engine::Vec3 player = HumanRacer().Position();
                const Engine::Vec3 spirelEnd = HumanRacer().GetSpirel()->EndPoint();
                const Engine::Vec3 flipping = HumanRacer().GetSpirel()->MovedPoint();
                const Engine::Vec3 bot = Bot().Pos();
                const std::size_t events = played.heard.size();
                Frames(pausedFrames);
                // Frozen: nobody moved, nothing happened, the pause screen is up.
                EXPECT_EQ(HumanRacer().Position(), player);
                EXPECT_EQ(HumanRacer().GetSpirel()->EndPoint(), spirelEnd);
                EXPECT_EQ(HumanRacer().GetSpirel()->MovedPoint(), flipping) << "the flipping end moved while paused";
                EXPECT_EQ(Bot().Pos(), bot);
                EXPECT_EQ(played.heard.size(), events);
                EXPECT_TRUE(Shown("Pause")) << ShownScreens();
                Act(pausing->resume == Way::FocusLost ? Way::Button : pausing->resume);
                EXPECT_FALSE(PausePanel().IsShown());
                EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
                frozen = false;
            }
            Frames(1);
        }
        played.endScreen = ShownScreens();
        played.coins = StoredCoins();
        Game::RaceEvents::OnEvent().Remove(token);
        pointer.SetScript({});
        return played;
    }

private:
    static UI::UIPausePanel& PausePanel()
    {
        auto panels = Engine::FindObjectsOfType<UI::UIPausePanel>();
        if (panels.empty()) {
            throw std::runtime_error("no pause screen in the game scene");
        }
        return *panels.front();
    }
    static Game::BotPlayer& Bot()
    {
        auto bots = Engine::FindObjectsOfType<Game::BotPlayer>();
        if (bots.empty()) {
            throw std::runtime_error("no bot in the game scene");
        }
        return *bots.front();
    }
    /// A tap on a screen's button through the event system, beside the finger that stays on the track.
    void TapButton(const std::string& label)
    {
        const auto at = ButtonSaying(label);
        ASSERT_TRUE(at) << "no pressable button saying " << label << "; screens shown: " << ShownScreens();
        auto systems = Engine::FindObjectsOfType<Engine::UIEventSystem>();
        ASSERT_FALSE(systems.empty());
        systems.front()->Process(true, false, true, *at);
    }
    void Act(Way way)
    {
        switch (way) {
        case Way::Button:
            // The race's pause button says "II"; the pause screen's RESUME.
            TapButton(PausePanel().HoldsPause() ? "RESUME" : "II");
            break;
        case Way::Key: Engine::AppEvents::Raise(Engine::AppEventKind::PauseKey); break;
        case Way::FocusLost: Engine::AppEvents::Raise(Engine::AppEventKind::FocusLost); break;
        }
    }
};

class PauseScenarioTest : public ::testing::TestWithParam<PauseCase> {};

} // namespace

TEST_P(PauseScenarioTest, APausedRaceStandsStillAndResumedEndsExactlyAsTheSameRaceUnpaused)
{
    OneRace::Played unpaused;
    {
        OneRace game;
        unpaused = game.Play(std::nullopt, 0, 0);
    }
    ASSERT_FALSE(unpaused.heard.empty());
    ASSERT_TRUE(unpaused.endScreen.find("Win") != std::string::npos || unpaused.endScreen.find("Lose") != std::string::npos)
        << unpaused.endScreen;

    OneRace game;
    const OneRace::Played paused = game.Play(GetParam(), Seconds(2.5), Seconds(3));
    EXPECT_EQ(paused.heard, unpaused.heard);
    EXPECT_EQ(paused.endScreen, unpaused.endScreen);
    EXPECT_EQ(paused.coins, unpaused.coins);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseScenarioTest,
                         ::testing::Values(PauseCase{"pause_button_then_resume_button", Way::Button, Way::Button},
                                           PauseCase{"escape_then_escape", Way::Key, Way::Key},
                                           PauseCase{"focus_lost_then_resume_button", Way::FocusLost, Way::Button}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace GameScenario
