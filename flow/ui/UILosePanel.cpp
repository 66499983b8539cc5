/*
 * Writes why the race was lost when a RaceLost event names the human player, and shows the panel
 * when TriggerFail is called. The two arrive by separate calls, so the text and the visibility do
 * not depend on each other's order. A restart click hides the panel, then asks for the MainMenu
 * state.
 */
#include "flow/ui/UILosePanel.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/RaceEvents.h"

namespace UI {

void UILosePanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_restartButton", _restartButton);
    v.Field("_reasonText", _reasonText);
    v.Field("_breaksReason", _breaksReason);
    v.Field("_botReason", _botReason);
}

void UILosePanel::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_restartButton.Get(), this, &UILosePanel::Restart);
    // Initialize runs again whenever the panel is enabled; removing first keeps a single
    // subscription.
    Game::RaceEvents::OnEvent().Remove(this, &UILosePanel::OnRaceEvent);
    Game::RaceEvents::OnEvent().Add(this, &UILosePanel::OnRaceEvent);
}

void UILosePanel::OnDestroy()
{
    StopListening(_restartButton.Get(), this, &UILosePanel::Restart);
    Game::RaceEvents::OnEvent().Remove(this, &UILosePanel::OnRaceEvent);
}

void UILosePanel::OnRaceEvent(const Game::RaceEvent& event)
{
    if (event.kind != Game::RaceEventKind::RaceLost || event.racer != Game::PlayerType::Player) {
        return;
    }
    if (Engine::Text* reason = _reasonText.Get()) {
        reason->SetString(event.lostByBreaks ? _breaksReason : _botReason);
    }
}

void UILosePanel::ResetComponent() { SetActive(false); }

void UILosePanel::TriggerFail(Game::PlayerType) { SetActive(true); }

void UILosePanel::Restart()
{
    SetActive(false);
    RequestGameState(Game::GameState::MainMenu);
}

} // namespace UI
