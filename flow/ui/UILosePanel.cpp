#include "flow/ui/UILosePanel.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"

namespace UI {

void UILosePanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_restartButton", _restartButton);
}

void UILosePanel::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_restartButton.Get(), this, &UILosePanel::Restart);
}

void UILosePanel::OnDestroy() { StopListening(_restartButton.Get(), this, &UILosePanel::Restart); }

void UILosePanel::ResetComponent() { SetActive(false); }

void UILosePanel::TriggerFail(Game::PlayerType) { SetActive(true); }

void UILosePanel::Restart()
{
    SetActive(false);
    RequestGameState(Game::GameState::MainMenu);
}

} // namespace UI
