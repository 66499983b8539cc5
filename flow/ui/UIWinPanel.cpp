/*
 * Shows the win panel on a win and hides it on reset or when its button asks for the main menu.
 */
#include "flow/ui/UIWinPanel.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"

namespace UI {

void UIWinPanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_nextButton", _nextButton);
}

void UIWinPanel::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_nextButton.Get(), this, &UIWinPanel::Next);
}

// Takes the same button and method as the ListenOnce call in Initialize, so the two must change
// together.
void UIWinPanel::OnDestroy() { StopListening(_nextButton.Get(), this, &UIWinPanel::Next); }

void UIWinPanel::ResetComponent() { SetActive(false); }

void UIWinPanel::TriggerWin(Game::PlayerType) { SetActive(true); }

void UIWinPanel::Next()
{
    SetActive(false);
    RequestGameState(Game::GameState::MainMenu);
}

} // namespace UI
