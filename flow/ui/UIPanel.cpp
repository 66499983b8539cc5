/*
 * Shows and hides a panel through its canvas group, which is looked up on enabling and kept as a
 * handle. Without a canvas group, SetActive changes nothing and IsShown answers false. State
 * requests go to the game manager and are dropped when there is none.
 */
#include "flow/ui/UIPanel.h"

#include "engine/ui/CanvasGroup.h"
#include "flow/GameManager.h"

namespace UI {

void UIPanel::OnEnable() { Initialize(); }

void UIPanel::Initialize() { _canvasGroup = Engine::Handle<Engine::CanvasGroup>(GetComponent<Engine::CanvasGroup>()); }

void UIPanel::SetActive(bool active) { SetCanvasGroup(active); }

bool UIPanel::IsShown() const
{
    const Engine::CanvasGroup* group = _canvasGroup.Get();
    return group && group->Alpha() > 0.0f && group->Interactable() && group->BlocksRaycasts();
}

void UIPanel::SetCanvasGroup(bool active)
{
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(active);
        group->SetBlocksRaycasts(active);
        group->SetAlpha(active ? 1.0f : 0.0f);
    }
}

void UIPanel::RequestGameState(Game::GameState state)
{
    if (Game::GameManager* manager = Game::GameManager::Instance()) {
        manager->SetGameState(state);
    }
}

} // namespace UI
