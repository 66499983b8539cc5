/*
 * Raises the human racer's respawn event on a small HUD and follows the countdown panel by its
 * label text, the label's scale and its canvas group. The fixture looks up the three objects once,
 * and the tests then alternate between raising an event and running frames. The countdown length
 * travels in the event itself, so 1.2 s gives each digit 0.4 s. Restarting and cutting short are
 * both tried in the middle of a digit, where leftovers of the earlier countdown would show.
 */
#include "UIFixture.h"

#include "flow/ui/UIRespawnTimerPanel.h"
#include "racers/Player.h"

#include <string>
#include <vector>

namespace UITest {
namespace {

// The human racer stands bare next to the countdown: only its respawn notice is needed.
constexpr const char* Countdown = R"json({
  "name": "HUD", "components": [ { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" } ],
  "children": [
    { "name": "Racer", "components": [ { "type": "Game.Player" } ] },
    { "name": "Respawn", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Engine.CanvasGroup" },
        { "type": "UI.UIRespawnTimerPanel", "_player": "/HUD/Racer", "_text": "Digit#Engine.Text" } ],
      "children": [ { "name": "Digit", "components": [
          { "type": "Engine.RectTransform", "size": [300, 300] },
          { "type": "Engine.Text", "text": "" } ] } ] } ] })json";

class RespawnTimerTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        Engine::SceneObject& hud = Build(Countdown);
        racer = &Part<Game::Player>(hud, "Racer");
        panel = &Part<UI::UIRespawnTimerPanel>(hud, "Respawn");
        digit = &Part<Engine::Text>(hud, "Respawn/Digit");
        Frame();
        panel->ResetComponent();
    }

    float Scale() const { return digit->GetTransform().LocalScale().x; }

    Game::Player* racer = nullptr;
    UI::UIRespawnTimerPanel* panel = nullptr;
    Engine::Text* digit = nullptr;
};

TEST_F(RespawnTimerTest, ThreeDigitsEachATimeThirdEachWithAPulseThenAnEmptyLabel)
{
    racer->OnRespawn.Raise(1.2f);
    EXPECT_TRUE(Shown(*panel));
    EXPECT_EQ(digit->String(), "3");
    EXPECT_FLOAT_EQ(Scale(), 0.7f);

    std::string last = "3";
    for (int frame = 1; frame <= 90; ++frame) {
        Frame();
        const float t = frame * Engine::Runtime::HeadlessDelta;
        const std::string expected = t < 0.4f - 1e-3f ? "3" : t < 0.8f - 1e-3f ? "2" : t < 1.2f - 1e-3f ? "1" : "";
        // Frames 24, 48 and 72 fall on 0.4, 0.8 and 1.2 s, where float rounding decides whether
        // the digit has changed yet. Times within 1 ms of such an edge are left out of the text
        // check.
        const bool nearEdge = std::fmod(t + 1e-3f, 0.4f) < 2e-3f;
        if (!nearEdge) {
            EXPECT_EQ(digit->String(), expected) << "at " << t << " s";
        }
        if (digit->String() != last && !digit->String().empty()) {
            EXPECT_FLOAT_EQ(Scale(), 0.7f) << "a new digit pulses from 0.7, at " << t << " s";
        }
        // Frames 19 to 23 lie between the end of the first pulse and the change to 2, so the scale
        // must hold its final value there.
        if (t > 0.3f + 1e-3f && t < 0.4f - 1e-3f) {
            EXPECT_FLOAT_EQ(Scale(), 1.3f) << "the pulse ends at 1.3";
        }
        last = digit->String();
    }
    EXPECT_TRUE(Shown(*panel)) << "the panel stays up with an empty label";
}

TEST_F(RespawnTimerTest, ALostRaceCutsTheCountdownShortAtOnceAndStopsThePulse)
{
    racer->OnRespawn.Raise(1.2f);
    RunFor(0.5f); // digit 2, its pulse under way
    ASSERT_EQ(digit->String(), "2");
    // At 0.5 s the digit 2 is 0.1 s old, so its scale lies between both ends. A pulse already at
    // rest would let the later comparison pass without proving that anything was stopped.
    const float scale = Scale();
    ASSERT_GT(scale, 0.7f);
    ASSERT_LT(scale, 1.3f);

    panel->TriggerFail(Game::PlayerType::Player);
    EXPECT_TRUE(Hidden(*panel));
    EXPECT_EQ(digit->String(), "");
    // This runs to 1.5 s, past the 1.2 s end, so a digit change still pending would show.
    RunFor(1.0f);
    EXPECT_EQ(digit->String(), "");
    EXPECT_FLOAT_EQ(Scale(), scale);
    EXPECT_TRUE(Hidden(*panel));
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(RespawnTimerTest, ASecondRespawnDuringACountdownStartsItAgainFromThree)
{
    racer->OnRespawn.Raise(1.2f);
    RunFor(0.6f);
    ASSERT_EQ(digit->String(), "2");
    racer->OnRespawn.Raise(1.2f);
    EXPECT_EQ(digit->String(), "3");
    EXPECT_FLOAT_EQ(Scale(), 0.7f);

    struct Check {
        float after;
        const char* shown;
    };
    // Past the end of the first countdown (0.6 s after the second began) the second still runs.
    const Check checks[] = {{0.3f, "3"}, {0.5f, "2"}, {0.7f, "2"}, {0.9f, "1"}, {1.1f, "1"}, {1.3f, ""}};
    float elapsed = 0.0f;
    for (const Check& c : checks) {
        // The table holds times since the second event, so each run covers the difference, such as
        // 0.2 s from 0.3 to 0.5.
        RunFor(c.after - elapsed);
        elapsed = c.after;
        EXPECT_EQ(digit->String(), c.shown) << c.after << " s after the second respawn";
    }
}

} // namespace
} // namespace UITest
