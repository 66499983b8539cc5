#include "GameScenarioFixture.h"

#include <cstdio>
#include <string>

namespace GameScenario {
namespace {

struct LossCase {
    const char* name;
    App::AutopilotGoal goal;
    int storedLevel;
    /// Lost on the track (three breaks in one zone) rather than at the end of the bonus walk.
    bool onTheTrack;
    const char* says;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class EndScreensScenarioTest : public GameScenarioTest, public ::testing::WithParamInterface<LossCase> {
protected:
    /// The text of the lose screen's part at `path`.
    static std::string LoseText(const char* path)
    {
        for (UI::UILosePanel* panel : Engine::FindObjectsOfType<UI::UILosePanel>()) {
            if (Engine::Transform* part = panel->GetTransform().Find(path)) {
                if (const Engine::Text* text = part->GetSceneObject().GetComponent<Engine::Text>()) {
                    return text->String();
                }
            }
        }
        return "?";
    }
};

} // namespace

TEST_P(EndScreensScenarioTest, TheLoseScreenNamesTheReasonAndCountsUpWhatTheRaceEarned)
{
    const LossCase& c = GetParam();
    StoreLevel(c.storedLevel);
    Boot();
    Click("PLAY");
    Autoplay(3, c.goal == App::AutopilotGoal::Crash ? 1.0f : 0.3f, c.goal);
    // The autopilot plays on (TRY AGAIN, NEXT LEVEL) until a race is lost the way the case wants.
    float coinsAtStart = StoredCoins();
    bool racing = false;
    bool found = false;
    for (int frame = 0; frame < Seconds(900) && !found; ++frame) {
        Frames(1);
        if (!racing && Shown("Gameplay")) {
            racing = true;
            coinsAtStart = StoredCoins();
        }
        if (racing && (Shown("Lose") || Shown("Win"))) {
            racing = false;
            found = Shown("Lose") && HumanRacer().Finished() != c.onTheTrack;
        }
    }
    ASSERT_TRUE(found) << "no race lost that way in 15 minutes; screens: " << ShownScreens();
    // The finger leaves the screen before it would press TRY AGAIN; the count-up runs its course.
    pointer.SetScript(nullptr);
    pointer.Release();
    Frames(Seconds(1.5));
    ASSERT_TRUE(Shown("Lose")) << ShownScreens();

    EXPECT_EQ(LoseText("Subtitle"), c.says);
    const float earned = StoredCoins() - coinsAtStart;
    char coins[32];
    std::snprintf(coins, sizeof coins, "+%.0f", static_cast<double>(earned));
    EXPECT_EQ(LoseText("Reward/Coins"), coins);
    if (c.onTheTrack) {
        EXPECT_EQ(earned, 0.0f);
        EXPECT_EQ(LoseText("Reward/Mult"), "");
    } else {
        EXPECT_GT(earned, 0.0f);
        EXPECT_EQ(LoseText("Reward/Mult").rfind("BONUS x", 0), 0u) << LoseText("Reward/Mult");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EndScreensScenarioTest,
    ::testing::Values(LossCase{"three_breaks_in_one_zone", App::AutopilotGoal::Crash, 12, true, "Three breaks in one zone"},
                      LossCase{"the_bot_further", App::AutopilotGoal::Win, 0, false, "The bot got further"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace GameScenario
