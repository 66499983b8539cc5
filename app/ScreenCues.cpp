/*
 * Triggers the pause key and the settings screen at their requested frames.
 */
#include "app/ScreenCues.h"

#include "engine/core/AppEvents.h"
#include "engine/scene/World.h"
#include "flow/ui/UISettingsPanel.h"

namespace App {

void ScreenCues::BeforeFrame(int frame, const MomentClock& clock) const
{
    // FrameOf gives nothing until the moment has come, and an empty optional never equals a frame
    // number.
    if (_pauseAt && clock.FrameOf(*_pauseAt) == frame) {
        Engine::AppEvents::Raise(Engine::AppEventKind::PauseKey);
    }
    if (_settingsAt && clock.FrameOf(*_settingsAt) == frame) {
        for (UI::UISettingsPanel* settings : Engine::FindObjectsOfType<UI::UISettingsPanel>()) {
            settings->Open();
        }
    }
}

} // namespace App
