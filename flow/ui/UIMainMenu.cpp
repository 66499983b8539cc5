#include "flow/ui/UIMainMenu.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"

namespace UI {

void UIMainMenu::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_startGameButton", _startGameButton);
}

void UIMainMenu::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_startGameButton.Get(), this, &UIMainMenu::StartGame);
}

void UIMainMenu::OnDestroy() { StopListening(_startGameButton.Get(), this, &UIMainMenu::StartGame); }

void UIMainMenu::ResetComponent() { SetActive(true); }

void UIMainMenu::StartGame()
{
    SetActive(false);
    RequestGameState(Game::GameState::Gameplay);
}

} // namespace UI
