/*
 * Pauses and resumes the race through the time manager, with _holdsPause recording that this panel
 * set the pause. Time is released only while that flag is set, so a reset or a destroy without a
 * held pause leaves it alone. Application events and button clicks end in the same Pause and
 * Resume.
 */
#include "flow/ui/UIPausePanel.h"

#include "core/time/TimeManager.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "flow/GameManager.h"
#include "flow/ui/UISettingsPanel.h"

namespace UI {

void UIPausePanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_resumeButton", _resumeButton);
}

void UIPausePanel::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_resumeButton.Get(), this, &UIPausePanel::Resume);
    Engine::AppEvents::OnEvent().Remove(this, &UIPausePanel::OnAppEvent);
    Engine::AppEvents::OnEvent().Add(this, &UIPausePanel::OnAppEvent);
}

void UIPausePanel::OnDestroy()
{
    StopListening(_resumeButton.Get(), this, &UIPausePanel::Resume);
    Engine::AppEvents::OnEvent().Remove(this, &UIPausePanel::OnAppEvent);
    // A scene switch must not leave the next scene frozen.
    if (_holdsPause) {
        if (Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance()) {
            time->SetIsPaused(false);
        }
        _holdsPause = false;
    }
}

void UIPausePanel::ResetComponent()
{
    // Resume also closes the settings and frees the time; with no pause held, hiding is enough.
    if (_holdsPause) {
        Resume();
    }
    SetActive(false);
}

bool UIPausePanel::RaceRuns()
{
    const Game::GameManager* game = Game::GameManager::Instance();
    return game && (game->GameState() == Game::GameState::Gameplay || game->GameState() == Game::GameState::BonusSection);
}

UISettingsPanel* UIPausePanel::ShownSettings()
{
    // Hidden screens are still active objects and turn up in this search, so IsShown has to pick
    // out the visible one.
    for (UISettingsPanel* settings : Engine::FindObjectsOfType<UISettingsPanel>()) {
        if (settings->IsShown()) {
            return settings;
        }
    }
    return nullptr;
}

void UIPausePanel::Pause()
{
    Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance();
    // A second request while the pause is held, such as Hidden after FocusLost, does nothing.
    // Without a time manager the screen stays hidden too, so it does not cover a race that goes on
    // running.
    if (_holdsPause || !time || !RaceRuns()) {
        return;
    }
    time->SetIsPaused(true);
    _holdsPause = true;
    SetActive(true);
}

void UIPausePanel::Resume()
{
    SetActive(false);
    if (!_holdsPause) {
        return;
    }
    // Cleared before the time manager is looked up, so the flag drops even when there is no
    // manager.
    _holdsPause = false;
    if (UISettingsPanel* settings = ShownSettings()) {
        settings->SetActive(false);
    }
    if (Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance()) {
        time->SetIsPaused(false);
    }
}

void UIPausePanel::OnAppEvent(Engine::AppEventKind kind)
{
    switch (kind) {
    case Engine::AppEventKind::PauseKey:
        // The key goes back one screen: out of the settings, else out of the pause.
        if (UISettingsPanel* settings = ShownSettings()) {
            settings->SetActive(false);
        } else if (_holdsPause) {
            Resume();
        } else {
            Pause();
        }
        break;
    case Engine::AppEventKind::FocusLost:
    case Engine::AppEventKind::Hidden:
        // Nobody is watching: hold the race until the player comes back and resumes it.
        Pause();
        break;
    case Engine::AppEventKind::FocusGained:
    case Engine::AppEventKind::Shown:
        break;
    }
}

} // namespace UI
