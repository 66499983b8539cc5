/*
 * Labels the coming level and, on a start click, hides the menu and asks for the Gameplay state.
 * The label is written on enabling and again on each reset, so it picks up a level that changed
 * since the menu was last shown.
 */
#include "flow/ui/UIMainMenu.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "racers/PlayerData.h"

#include <string>

namespace UI {

void UIMainMenu::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_startGameButton", _startGameButton);
    v.Field("_levelText", _levelText);
}

void UIMainMenu::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_startGameButton.Get(), this, &UIMainMenu::StartGame);
    ShowLevel();
}

void UIMainMenu::ShowLevel()
{
    if (Engine::Text* text = _levelText.Get()) {
        // A stored level of 0 reads LEVEL 1.
        text->SetString("LEVEL " + std::to_string(Game::PlayerData::Level() + 1));
    }
}

void UIMainMenu::OnDestroy() { StopListening(_startGameButton.Get(), this, &UIMainMenu::StartGame); }

void UIMainMenu::ResetComponent()
{
    ShowLevel();
    SetActive(true);
}

void UIMainMenu::StartGame()
{
    SetActive(false);
    RequestGameState(Game::GameState::Gameplay);
}

} // namespace UI
