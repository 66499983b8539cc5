/*
 * Checks the timed behaviour of four widgets: a step slider, a coin counter, a tutorial hint and a
 * pulsing label. Each fixture builds its own HUD, and the tests then trigger a change by a racer
 * event, a new coin total, a direct call or by enabling a component, and sample the result as
 * frames pass. The number of active tweens is checked beside the visible values, because a
 * leftover or doubled animation can look right for a while. That number covers the whole scene, so
 * the hint and the label, which share a HUD, are tested with the other one switched off.
 */
#include "UIFixture.h"

#include "engine/ui/Slider.h"
#include "flow/ui/PunchScaleText.h"
#include "flow/ui/Tutorial.h"
#include "flow/ui/UISpirelSlider.h"
#include "racers/Player.h"

#include <algorithm>
#include <string>
#include <vector>

namespace UITest {
namespace {

// A reference with nothing before the # names a component on the widget's own object, so slider,
// canvas group and widget sit together here. The 0.5 s fade and 0.1 s value change set the run
// times used in the tests.
constexpr const char* StepSlider = R"json({
  "name": "HUD", "components": [ { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" } ],
  "children": [
    { "name": "Racer", "components": [ { "type": "Game.Player" } ] },
    { "name": "Step", "components": [
        { "type": "Engine.RectTransform", "size": [80, 700] },
        { "type": "Engine.CanvasGroup" },
        { "type": "Engine.Slider", "direction": "BottomToTop" },
        { "type": "UI.UISpirelSlider", "_slider": "#Engine.Slider", "_canvasGroup": "#Engine.CanvasGroup",
          "_player": "/HUD/Racer", "_fadeDuration": 0.5, "_sliderValueChangeDuration": 0.1 } ] } ] })json";

constexpr const char* Coins = R"json({
  "name": "HUD", "components": [ { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" } ],
  "children": [ { "name": "Coins", "components": [
      { "type": "Engine.RectTransform", "size": [300, 100] }, { "type": "Engine.Text", "text": "0" },
      { "type": "UI.UICoinsScore", "_text": "#Engine.Text", "_textUpdateDuration": 0.5 } ] } ] })json";

constexpr const char* Animated = R"json({
  "name": "HUD", "components": [ { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" } ],
  "children": [
    { "name": "Hint", "components": [
        { "type": "Engine.RectTransform", "size": [250, 250] }, { "type": "Engine.Image" },
        { "type": "UI.Tutorial", "_tutorialRect": "#Engine.RectTransform", "_startValue": [200, 200],
          "_endValue": [300, 300], "_duration": 0.5 } ] },
    { "name": "Tap", "components": [
        { "type": "Engine.RectTransform", "size": [400, 100] }, { "type": "Engine.Text", "text": "TAP" },
        { "type": "UI.PunchScaleText", "_punch": [0.2, 0.2, 0], "_duration": 0.5 } ] } ] })json";

class StepSliderTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        Engine::SceneObject& hud = Build(StepSlider);
        racer = &Part<Game::Player>(hud, "Racer");
        widget = &Part<UI::UISpirelSlider>(hud, "Step");
        slider = &Part<Engine::Slider>(hud, "Step");
        group = &Part<Engine::CanvasGroup>(hud, "Step");
        Frame();
        // Listening starts after the first frame, so the list holds changes made by the tests and
        // none from starting up.
        slider->OnValueChanged().Add([this](float value) { shown.push_back(value); });
    }

    Game::Player* racer = nullptr;
    UI::UISpirelSlider* widget = nullptr;
    Engine::Slider* slider = nullptr;
    Engine::CanvasGroup* group = nullptr;
    std::vector<float> shown;
};

TEST_F(StepSliderTest, AGemMovesTheSliderOneFrameLaterStraightToTheNewPlace)
{
    slider->SetValue(0.2f);
    // Setting 0.2 has itself raised a notice, which must go before the gem's own notices are
    // counted.
    shown.clear();
    racer->OnMaxStepChanged.Raise(0.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
    // The value waits for the next tick and then jumps to 0.6 in one step. Easing over the 0.1 s
    // change would leave values between 0.2 and 0.6 in the list, which has to hold a single entry.
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0) << "the change ends with the slider's own notice";
    RunFor(0.3f);
    EXPECT_EQ(shown, (std::vector<float>{0.6f}));

    // Already there: the change runs out its time with nothing to show.
    racer->OnMaxStepChanged.Raise(0.6f);
    RunFor(0.3f);
    EXPECT_EQ(shown, (std::vector<float>{0.6f}));
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(StepSliderTest, MainMenuDuringTheFadeHidesTheSliderAtZeroAndTheNextRaceShowsItWhole)
{
    // Every ring entering the finish opens the bonus section again.
    for (int contacts : {1, 3}) {
        SCOPED_TRACE(contacts);
        slider->SetValue(0.7f);
        // With three contacts 0.3 s pass, still less than the 0.5 s fade, so the alpha must lie
        // between 0 and 1 whether a repeated call restarts the fade or lets it go on.
        for (int i = 0; i < contacts; ++i) {
            widget->ActivateBonusSection();
            RunFor(0.1f);
        }
        EXPECT_FALSE(group->Interactable());
        EXPECT_FALSE(group->BlocksRaycasts());
        EXPECT_GT(group->Alpha(), 0.0f);
        EXPECT_LT(group->Alpha(), 1.0f);

        // Nothing to steer on the main menu.
        widget->ResetComponent();
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
        EXPECT_FALSE(group->BlocksRaycasts());
        EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
        // The race brings it back whole, and the stopped fade does not pull it down again.
        widget->Launch();
        // Longer than a whole fade, so one that survived the reset would have pulled the alpha
        // down from 1 by the end.
        RunFor(0.6f);
        EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
        EXPECT_TRUE(group->Interactable());
        EXPECT_TRUE(group->BlocksRaycasts());
        EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    }
    // The counterpart of the check above: the same 0.6 s does bring an undisturbed fade to 0, so a
    // full alpha after Launch means the fade was really stopped.
    widget->ActivateBonusSection();
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "left alone, the fade runs out";
}

class CoinsScoreTest : public UIFixture {
protected:
    Engine::Text& Start(float coins)
    {
        // The total is stored before the label is built, so the label starts on it. Changing it
        // afterwards would begin a 0.5 s count, and the single frame below would not reach the
        // end.
        Game::PlayerData::SetCoins(coins);
        Engine::Text& label = Part<Engine::Text>(Build(Coins), "Coins");
        Frame();
        return label;
    }
    /// The label each frame for `seconds`, as numbers.
    std::vector<int> Count(const Engine::Text& label, float seconds)
    {
        std::vector<int> seen;
        // There is no rounding allowance as in RunFor, so a frame more may be run. Callers ask for
        // 0.6 s, well past the 0.5 s count, and do not depend on the exact number.
        const int frames = static_cast<int>(std::ceil(seconds / Engine::Runtime::HeadlessDelta));
        for (int i = 0; i < frames; ++i) {
            Frame();
            seen.push_back(std::stoi(label.String()));
        }
        return seen;
    }
};

TEST_F(CoinsScoreTest, TheTotalShowsRoundedAtStart)
{
    struct Case {
        float coins;
        const char* shown;
    };
    // 12.5 pins down the halves: they go up to 13, where rounding to the nearest even number would
    // give 12.
    for (const Case& c : {Case{99.6f, "100"}, Case{99.4f, "99"}, Case{0.0f, "0"}, Case{12.5f, "13"}}) {
        EXPECT_EQ(Start(c.coins).String(), c.shown) << c.coins;
    }
}

TEST_F(CoinsScoreTest, ANewTotalIsCountedToFromTheNumberOnScreen)
{
    Engine::Text& label = Start(120.0f);
    ASSERT_EQ(label.String(), "120");
    Game::PlayerData::SetCoins(180.0f);
    const std::vector<int> seen = Count(label, 0.6f);
    ASSERT_FALSE(seen.empty());
    // An even count of 60 coins over 30 frames adds 2 a frame, so the first sample should be near
    // 122. The range rules out both a jump to 180 and a restart from 0.
    EXPECT_GE(seen.front(), 120);
    EXPECT_LE(seen.front(), 125);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i], seen[i - 1]);
    }
    EXPECT_EQ(seen.back(), 180);
    EXPECT_EQ(label.String(), "180");
    const std::size_t first180 = std::find(seen.begin(), seen.end(), 180) - seen.begin();
    // Index 29 is the 30th frame, the one that completes 0.5 s. Reaching 180 earlier would mean a
    // shortened count.
    EXPECT_GE(first180, static_cast<std::size_t>(29)) << "180 only at the end of the 0.5 s count";
}

TEST_F(CoinsScoreTest, ATotalArrivingMidCountCarriesOnFromTheNumberOnScreen)
{
    Engine::Text& label = Start(120.0f);
    Game::PlayerData::SetCoins(180.0f);
    RunFor(0.2f);
    const int onScreen = std::stoi(label.String());
    // After 0.2 s an even count stands near 144. The bounds make sure it is under way, as a
    // finished one would hide where the next count starts.
    ASSERT_GT(onScreen, 140);
    ASSERT_LT(onScreen, 180);

    Game::PlayerData::SetCoins(100.0f);
    const std::vector<int> seen = Count(label, 0.6f);
    // Going from about 144 to 100 takes off roughly 1.5 a frame. A count starting from the old
    // target of 180 would begin above the number on screen, and a jump to 100 would fall below the
    // lower bound.
    EXPECT_LE(seen.front(), onScreen);
    EXPECT_GT(seen.front(), onScreen - 8);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], seen[i - 1]);
    }
    EXPECT_EQ(seen.back(), 100);
}

class AnimatedTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // No frame runs in this set-up, so a test can switch off the animation it does not measure
        // before time starts to pass.
        Engine::SceneObject& hud = Build(Animated);
        hint = &Part<Engine::RectTransform>(hud, "Hint");
        tutorial = hint->GetComponent<UI::Tutorial>();
        tap = &Part<Engine::Text>(hud, "Tap").GetTransform();
        punch = tap->GetSceneObject().GetComponent<UI::PunchScaleText>();
    }
    Engine::RectTransform* hint = nullptr;
    UI::Tutorial* tutorial = nullptr;
    Engine::Transform* tap = nullptr;
    UI::PunchScaleText* punch = nullptr;
};

TEST_F(AnimatedTest, TheTutorialEnabledAgainRunsOneLoopFromTheStartSize)
{
    punch->SetEnabled(false);
    Frame();
    const float firstFrame = hint->Size().x;
    EXPECT_GT(firstFrame, 200.0f);
    EXPECT_LT(firstFrame, 210.0f);
    // With the first frame this makes about 0.72 s: 0.5 s out to 300 and some 0.2 s back. Enabling
    // again from there tells a restart apart from a loop that merely carries on.
    RunFor(0.7f);
    ASSERT_LT(hint->Size().x, 300.0f);
    ASSERT_GT(hint->Size().x, 210.0f); // on its way back, far from the start size

    tutorial->SetEnabled(false);
    tutorial->SetEnabled(true);
    Frame();
    EXPECT_FLOAT_EQ(hint->Size().x, firstFrame) << "from the start size, as when first enabled";
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 1) << "one loop";

    struct Check {
        float at; // seconds after the enable
        float size;
    };
    const Check checks[] = {{0.5f, 300.0f}, {1.0f, 200.0f}, {1.5f, 300.0f}, {2.0f, 200.0f}};
    // One frame has already run since the enable, so counting starts from that frame and not from
    // 0. The sizes then alternate each 0.5 s, which shows that the loop turns round at 300 instead
    // of jumping back to 200.
    float elapsed = Engine::Runtime::HeadlessDelta;
    for (const Check& c : checks) {
        RunFor(c.at - elapsed);
        elapsed = c.at;
        EXPECT_NEAR(hint->Size().x, c.size, 0.5f) << c.at;
        EXPECT_FLOAT_EQ(hint->Size().x, hint->Size().y);
    }

    tutorial->SetEnabled(false);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

TEST_F(AnimatedTest, TheLabelPulsesExactlyWhileEnabled)
{
    tutorial->SetEnabled(false);
    RunFor(0.1f);
    EXPECT_GT(tap->LocalScale().x, 1.0f);
    // The punch has 0 for z, so that axis must stay at 1 while x grows.
    EXPECT_FLOAT_EQ(tap->LocalScale().z, 1.0f);
    RunFor(0.5f); // into the next pulse: it repeats
    EXPECT_NE(tap->LocalScale().x, 1.0f);

    punch->SetEnabled(false);
    // Disabling leaves the label at whatever scale the pulse had reached. The restoring is left to
    // the next enable, which sets the scale to one at once, before a frame runs.
    const Engine::Vec3 frozen = tap->LocalScale();
    RunFor(0.3f);
    EXPECT_EQ(tap->LocalScale(), frozen);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);

    punch->SetEnabled(true);
    EXPECT_EQ(tap->LocalScale(), Engine::Vec3::One);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 1);
}

} // namespace
} // namespace UITest
