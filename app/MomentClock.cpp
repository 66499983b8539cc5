/*
 * Remembers the first frame at which each moment named in the options was showing. The constructor
 * collects the names, AfterFrame polls the UI panels or the game state for those not yet recorded,
 * and FrameOf adds the requested offset to the recorded frame. AfterFrame has to be called with
 * rising frame numbers, because a recorded frame is not replaced.
 */
#include "app/MomentClock.h"

#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/ui/UIGameplayPanel.h"
#include "flow/ui/UILosePanel.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIPausePanel.h"
#include "flow/ui/UIRespawnTimerPanel.h"
#include "flow/ui/UISettingsPanel.h"
#include "flow/ui/UIWinPanel.h"

namespace App {
namespace {

// A panel that exists but is hidden does not count; one shown panel of the type is enough.
template <class Panel>
bool Shown()
{
    for (const Panel* panel : Engine::FindObjectsOfType<Panel>()) {
        if (panel->IsShown()) {
            return true;
        }
    }
    return false;
}

/// Whether the moment shows in the frame just run.
bool Now(std::string_view moment)
{
    // The bonus section is recognised by the game state, not by a panel.
    if (moment == "bonus") {
        const Game::GameManager* game = Game::GameManager::Instance();
        return game && game->GameState() == Game::GameState::BonusSection;
    }
    return moment == "menu"       ? Shown<UI::UIMainMenu>()
           : moment == "race"     ? Shown<UI::UIGameplayPanel>()
           : moment == "break"    ? Shown<UI::UIRespawnTimerPanel>()
           : moment == "win"      ? Shown<UI::UIWinPanel>()
           : moment == "lose"     ? Shown<UI::UILosePanel>()
           : moment == "pause"    ? Shown<UI::UIPausePanel>()
           : moment == "settings" ? Shown<UI::UISettingsPanel>()
                                  : false;
}

} // namespace

MomentClock::MomentClock(const Options& options)
{
    for (const std::optional<FrameMoment>& at : {options.frame, options.pauseAt, options.settingsAt}) {
        if (at && !at->moment.empty()) {
            _watched.push_back(at->moment);
        }
    }
}

void MomentClock::AfterFrame(int frame)
{
    for (const std::string& moment : _watched) {
        // The lookup comes first, so a recorded moment costs no further object search.
        if (_seen.find(moment) == _seen.end() && Now(moment)) {
            _seen.emplace(moment, frame);
        }
    }
}

std::optional<int> MomentClock::FrameOf(const FrameMoment& at) const
{
    if (at.moment.empty()) {
        return at.frames;
    }
    const auto seen = _seen.find(at.moment);
    if (seen == _seen.end()) {
        return std::nullopt;
    }
    // With the break first seen at frame 400, "break+20" gives 420.
    return seen->second + at.frames;
}

} // namespace App
