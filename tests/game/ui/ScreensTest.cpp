/*
 * Walks four overlapping screens through the game states and checks which one is up, what its
 * labels say and which control a tap reaches. Control flows both ways: the tests set states on the
 * game manager and look at the screens, or tap a control and look at the state that results. The
 * stored level and play count in PlayerData are the shared data behind the labels and the tap
 * checks. The last test leaves the states aside and drives the gameplay panel's progress markers
 * directly. Each test runs a first frame itself before it taps or measures.
 */
#include "UIFixture.h"

#include "flow/IWinChecker.h"
#include "flow/ui/UIGameplayPanel.h"
#include "flow/ui/UILosePanel.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIWinPanel.h"

#include <vector>

using Game::GameState;

namespace UITest {
namespace {

// Four screens over each other, as in the game: the controls of the win and lose screens sit where the
// start control is, so only a hidden screen letting touches through lets the right one take them.
constexpr const char* Screens = R"json({
  "name": "UI", "components": [ { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" } ],
  "children": [
    { "name": "Gameplay", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Engine.CanvasGroup" },
        { "type": "UI.UIGameplayPanel", "_parentProgressBarImage": "Bar#Engine.Image",
          "_playerProgressImage": "Bar/Player#Engine.Image", "_botProgressImage": "Bar/Bot#Engine.Image",
          "_fillDuration": 0.2, "_currentLevel": "Current#Engine.Text", "_nextLevel": "Next#Engine.Text" } ],
      "children": [
        { "name": "Bar", "components": [
            { "type": "Engine.RectTransform", "anchoredPosition": [0, 800], "size": [600, 30] },
            { "type": "Engine.Image", "raycastTarget": false } ],
          "children": [
            { "name": "Player", "components": [ { "type": "Engine.RectTransform", "size": [40, 40] },
                                                { "type": "Engine.Image", "raycastTarget": false } ] },
            { "name": "Bot", "components": [ { "type": "Engine.RectTransform", "size": [40, 40] },
                                             { "type": "Engine.Image", "raycastTarget": false } ] } ] },
        { "name": "Current", "components": [ { "type": "Engine.RectTransform" }, { "type": "Engine.Text" } ] },
        { "name": "Next", "components": [ { "type": "Engine.RectTransform" }, { "type": "Engine.Text" } ] } ] },
    { "name": "Main", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Engine.CanvasGroup" }, { "type": "Engine.Image" },
        { "type": "UI.UIMainMenu", "_startGameButton": "Start#Engine.Button" } ],
      "children": [ { "name": "Start", "components": [
          { "type": "Engine.RectTransform", "anchoredPosition": [0, -400], "size": [600, 180] },
          { "type": "Engine.Image" }, { "type": "Engine.Button" } ] } ] },
    { "name": "Win", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Engine.CanvasGroup" }, { "type": "Engine.Image" },
        { "type": "UI.UIWinPanel", "_nextButton": "Next#Engine.Button" } ],
      "children": [ { "name": "Next", "components": [
          { "type": "Engine.RectTransform", "anchoredPosition": [0, -400], "size": [600, 180] },
          { "type": "Engine.Image" }, { "type": "Engine.Button" } ] } ] },
    { "name": "Lose", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        { "type": "Engine.CanvasGroup" }, { "type": "Engine.Image" },
        { "type": "UI.UILosePanel", "_restartButton": "Restart#Engine.Button" } ],
      "children": [ { "name": "Restart", "components": [
          { "type": "Engine.RectTransform", "anchoredPosition": [0, -400], "size": [600, 180] },
          { "type": "Engine.Image" }, { "type": "Engine.Button" } ] } ] } ] })json";

// Stands in for the level, which raises the stored level on a win before the next main menu.
class LevelStandIn : public Engine::Component, public Game::IWinChecker {
public:
    // Raises the level whoever the winner is, as the argument is ignored. With level 4 stored, a
    // win leaves 5 while a loss leaves 4, and that difference is what the labels of the following
    // race are checked for.
    void TriggerWin(Game::PlayerType) override { Game::PlayerData::SetLevel(Game::PlayerData::Level() + 1); }
};

class ScreensTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        game = &Engine::SceneObject::Create("GameManager").AddComponent<Game::GameManager>();
        Engine::SceneObject::Create("Level").AddComponent<LevelStandIn>();
        // No frame runs in this set-up, so a test can still store a level before the screens go
        // through their first one.
        ui = &Build(Screens);
        main = &Part<UI::UIMainMenu>(*ui, "Main");
        gameplay = &Part<UI::UIGameplayPanel>(*ui, "Gameplay");
        win = &Part<UI::UIWinPanel>(*ui, "Win");
        lose = &Part<UI::UILosePanel>(*ui, "Lose");
    }

    /// Which screens are up, in the order main, gameplay, win, lose; each is either shown or hidden.
    std::vector<bool> Up() const
    {
        std::vector<bool> up;
        for (const Engine::Component* panel : std::vector<const Engine::Component*>{main, gameplay, win, lose}) {
            // A screen caught halfway, say visible but not interactable, is neither shown nor
            // hidden. It fails here under its own name, since the plain false returned for it
            // would otherwise pass as hidden.
            EXPECT_TRUE(Shown(*panel) || Hidden(*panel)) << panel->GetSceneObject().Name();
            up.push_back(Shown(*panel));
        }
        return up;
    }

    const std::string& Label(const char* path) { return Part<Engine::Text>(*ui, path).String(); }

    Game::GameManager* game = nullptr;
    Engine::SceneObject* ui = nullptr;
    UI::UIMainMenu* main = nullptr;
    UI::UIGameplayPanel* gameplay = nullptr;
    UI::UIWinPanel* win = nullptr;
    UI::UILosePanel* lose = nullptr;
};

TEST_F(ScreensTest, ARaceWalksTheScreensAndTheirControlsMoveTheStateMachineOn)
{
    struct Case {
        GameState ending;
        std::vector<bool> endScreens;
        const char* current; // level numbers of the race after it, from stored level 4
        const char* next;
    };
    // The labels show the stored level plus one and plus two. From level 4 a win stores 5, giving
    // 6 and 7, while a loss keeps 4, giving 5 and 6 again.
    const Case cases[] = {
        {GameState::Win, {false, false, true, false}, "6", "7"},
        {GameState::Lose, {false, false, false, true}, "5", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending == GameState::Win ? "win" : "lose");
        // The win case leaves level 5 behind, so the level is put back to 4 for each pass. It is
        // stored before the main menu state is set and a frame is run, and the labels are read
        // after both.
        Game::PlayerData::SetLevel(4);
        game->SetGameState(GameState::MainMenu);
        Frame();
        EXPECT_EQ(Up(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(Label("Gameplay/Current"), "5");
        EXPECT_EQ(Label("Gameplay/Next"), "6");

        // The play count carries over from the first pass to the second, so it is compared with
        // its value just before the tap instead of a fixed number.
        const int plays = Game::PlayerData::LevelCount();
        Tap(*main->StartGameButton());
        EXPECT_EQ(game->GameState(), GameState::Gameplay);
        EXPECT_EQ(Game::PlayerData::LevelCount(), plays + 1);
        EXPECT_EQ(Up(), (std::vector<bool>{false, true, false, false}));

        game->SetGameState(GameState::BonusSection);
        EXPECT_EQ(Up(), (std::vector<bool>{false, true, false, false})); // the panel stays through the walk
        game->SetGameState(c.ending);
        // No frame has run since the state was set, so the screens have to switch within the
        // SetGameState call itself.
        EXPECT_EQ(Up(), c.endScreens);

        // Next and restart share one position, so the tap proves more than its target: were the
        // wrong screen to take the touch, the state would not return to the main menu as expected.
        Engine::Button& control = c.ending == GameState::Win ? *win->NextButton() : *lose->RestartButton();
        Tap(control);
        EXPECT_EQ(game->GameState(), GameState::MainMenu);
        EXPECT_EQ(Up(), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(Label("Gameplay/Current"), std::string(c.current));
        EXPECT_EQ(Label("Gameplay/Next"), std::string(c.next));
    }
}

TEST_F(ScreensTest, ATapOnAHiddenScreensControlDoesNothing)
{
    Frame();
    Tap(*main->StartGameButton());
    ASSERT_EQ(game->GameState(), GameState::Gameplay);
    ASSERT_EQ(Game::PlayerData::LevelCount(), 1);

    // Start, next and restart all sit under this point, and all three screens are hidden now.
    const Engine::Vec2 at = main->StartGameButton()->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    // The routing itself must find no control here. The taps below then check the same from the
    // outside: neither the state nor the play count may move, which also covers a start button
    // that still answers while hidden.
    EXPECT_EQ(Engine::UIEventSystem::RaycastControl(at), nullptr);
    Tap(*main->StartGameButton());
    Tap(*win->NextButton());
    EXPECT_EQ(game->GameState(), GameState::Gameplay);
    EXPECT_EQ(Game::PlayerData::LevelCount(), 1);
    EXPECT_EQ(Up(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(ScreensTest, AScreenEnabledAgainAnswersATapOnce)
{
    Frame();
    // Switching off and on must leave one click handler in place. A second one, added on enabling
    // without the first being removed, would count two plays for the single tap.
    main->SetEnabled(false);
    main->SetEnabled(true);
    Tap(*main->StartGameButton());
    EXPECT_EQ(Game::PlayerData::LevelCount(), 1);
}

// Half the bar is 300 and half a marker is 20, so a marker's centre can run from -280 to 280
// without its edge leaving the bar. Progress p, clamped to 0..1, lands at -280 + 560 * p.
TEST_F(ScreensTest, MarkersTravelBetweenTheBarsEndsCentreToCentreClampedToThem)
{
    Frame();
    // A bar 600 wide and markers 40 wide.
    EXPECT_FLOAT_EQ(gameplay->MinPos(), -280.0f);
    EXPECT_FLOAT_EQ(gameplay->MaxPos(), 280.0f);
    auto x = [&](const char* marker) {
        return Part<Engine::RectTransform>(*ui, marker).AnchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(x("Gameplay/Bar/Player"), -280.0f);
    EXPECT_FLOAT_EQ(x("Gameplay/Bar/Bot"), -280.0f);

    struct Case {
        float player, bot;
        float playerX, botX;
    };
    // Progress 0.25 gives -280 + 140 = -140, and 0.5 gives 0. Values of -0.2 and 1.3 stop at the
    // ends, and the first two rows swap them so that each marker is clamped on both sides.
    const Case cases[] = {
        {-0.2f, 1.3f, -280.0f, 280.0f},
        {1.3f, -0.2f, 280.0f, -280.0f},
        {0.5f, 0.25f, 0.0f, -140.0f},
        {0.0f, 1.0f, -280.0f, 280.0f},
    };
    for (const Case& c : cases) {
        gameplay->UpdateProgress(c.player, c.bot);
        RunFor(0.25f); // past the 0.2 s move
        EXPECT_NEAR(x("Gameplay/Bar/Player"), c.playerX, 1e-3f) << c.player;
        EXPECT_NEAR(x("Gameplay/Bar/Bot"), c.botX, 1e-3f) << c.bot;
    }

    // A reset stops the moves under way and puts both markers back at the start.
    gameplay->UpdateProgress(1.0f, 1.0f);
    // Three frames are a quarter of the 0.2 s move. The last case left the player's marker at
    // -280, so it is now on its way to 280; if the reset did not stop it, the 0.3 s run below
    // would bring it there.
    RunFor(0.05f);
    gameplay->ResetComponent();
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(x("Gameplay/Bar/Player"), -280.0f);
    EXPECT_FLOAT_EQ(x("Gameplay/Bar/Bot"), -280.0f);
}

} // namespace
} // namespace UITest
