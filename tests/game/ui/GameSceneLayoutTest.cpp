// The screens as the game scene lays them out, on the window's default 540×960 screen.

#include "../spirel/ContentSetup.h"

#include "core/data/DataManager.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "flow/GameManager.h"
#include "flow/ui/UIGameplayPanel.h"
#include "flow/ui/UILosePanel.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIRespawnTimerPanel.h"
#include "flow/ui/UISpirelSlider.h"
#include "flow/ui/UIWinPanel.h"
#include "racers/Player.h"
#include "spirel/SpirelSettings.h"

#include <gtest/gtest.h>

namespace UITest {
namespace {

// Finds the one object of a type in the scene. GoogleTest's fatal assertions need a void function,
// so the count is checked without stopping: with several, the first is used and the failure stays
// recorded. With none there is nothing to refer to, hence the exception.
template <class T>
T& Only()
{
    const std::vector<T*> found = Engine::FindObjectsOfType<T>();
    EXPECT_EQ(found.size(), 1u);
    if (found.empty()) {
        throw std::runtime_error("not in the scene");
    }
    return *found.front();
}

// All three settings must agree, so a half-faded panel, or one that is visible but takes no taps,
// counts as not shown. The panel must have a CanvasGroup.
bool Shown(const Engine::Component& panel)
{
    const Engine::CanvasGroup& group = *panel.GetComponent<Engine::CanvasGroup>();
    return group.Alpha() == 1.0f && group.Interactable() && group.BlocksRaycasts();
}

class GameSceneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Preferences, data manager and screen size are set before the scene loads, so its objects
        // start up with them. The tick then gives the scene one frame before a test looks at it.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        Engine::Canvas::SetScreenSize({540.0f, 960.0f});
        runtime.Scenes().LoadScene("Game");
        runtime.Tick(Engine::Runtime::HeadlessDelta);
    }
    void TearDown() override
    {
        // Screen size and preferences are static, so they are put back for the tests that follow.
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
        Engine::PrefsStore::SetCurrent(nullptr);
    }

    SpirelTest::ContentSetup content;
    Engine::Runtime runtime;
};

TEST_F(GameSceneLayoutTest, TheControlsAreLargeOnScreenAndWhereATapFindsThem)
{
    UI::UIMainMenu& main = Only<UI::UIMainMenu>();
    const Engine::Button* controls[] = {main.StartGameButton(), Only<UI::UIWinPanel>().NextButton(),
                                        Only<UI::UILosePanel>().RestartButton()};
    for (const Engine::Button* control : controls) {
        ASSERT_NE(control, nullptr);
        const auto& rect = *control->GetComponent<Engine::RectTransform>();
        SCOPED_TRACE(control->GetSceneObject().Name());
        // Size is checked on the layout rectangle, position on the screen rectangle, whose limits
        // are the 540 by 960 chosen in SetUp.
        EXPECT_GE(rect.LayoutRect().size.x, 500.0f);
        EXPECT_GE(rect.LayoutRect().size.y, 160.0f);
        const Engine::UIRect screen = rect.ScreenRect();
        EXPECT_GE(screen.min.x, 0.0f);
        EXPECT_GE(screen.min.y, 0.0f);
        EXPECT_LE(screen.Max().x, 540.0f);
        EXPECT_LE(screen.Max().y, 960.0f);
    }

    // At the main menu only the start control takes a tap there; the others sit hidden at the same place.
    const Engine::UIRect start = main.StartGameButton()->GetComponent<Engine::RectTransform>()->ScreenRect();
    // The other controls share this spot, so the raycast has to pass over those whose panels are
    // hidden.
    EXPECT_EQ(Engine::UIEventSystem::RaycastControl(start.Center()), main.StartGameButton());
    EXPECT_TRUE(Shown(main));
    // The step slider has nothing to steer before the race.
    const Engine::CanvasGroup& slider = *Only<UI::UISpirelSlider>().GetComponent<Engine::CanvasGroup>();
    EXPECT_EQ(slider.Alpha(), 0.0f);

    // One call at the button's centre is the entire tap. The state and the panels are checked
    // straight after it, with no tick in between.
    Only<Engine::UIEventSystem>().Process(true, false, true, start.Center());
    EXPECT_EQ(Game::GameManager::Instance()->GameState(), Game::GameState::Gameplay);
    EXPECT_FALSE(Shown(main));
    EXPECT_TRUE(Shown(Only<UI::UIGameplayPanel>()));
    EXPECT_TRUE(Shown(Only<UI::UISpirelSlider>()));
    // With the menu hidden, its button must let taps through as well, so the race has no control
    // left at this spot.
    EXPECT_EQ(Engine::UIEventSystem::RaycastControl(start.Center()), nullptr);
}

TEST_F(GameSceneLayoutTest, TheCountdownAndTheStepSliderFollowTheHumanRacer)
{
    Game::Player& racer = Only<Game::Player>();
    UI::UIRespawnTimerPanel& countdown = Only<UI::UIRespawnTimerPanel>();
    EXPECT_FALSE(Shown(countdown));
    // The event is raised directly, without a real death, and the panel must react within the
    // call. The raised value is 1.2 but the digit reads 3, so the digit is not simply that value
    // rounded.
    racer.OnRespawn.Raise(1.2f);
    EXPECT_TRUE(Shown(countdown));
    const Engine::Text* digit =
        countdown.GetTransform().Find("Digit")->GetSceneObject().GetComponent<Engine::Text>();
    ASSERT_NE(digit, nullptr);
    EXPECT_EQ(digit->String(), "3");

    // The step slider follows the same racer's step, wherever the change came from.
    Game::SpirelSettings& settings = *racer.SpirelSettings();
    // Half of the way from the smallest to the current largest step. With limits 1 and 5, for
    // example, the step would be 3, and (3 - 1) / (5 - 1) gives the slider's 0.5.
    settings.ChangeCurrentStep(settings.MinStep() + 0.5f * (settings.CurrentMaxStep() - settings.MinStep()));
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FLOAT_EQ(Only<UI::UISpirelSlider>().GetComponent<Engine::Slider>()->Value(), 0.5f);
}

} // namespace
} // namespace UITest
