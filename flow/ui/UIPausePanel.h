#pragma once

#include "engine/core/AppEvents.h"
#include "engine/scene/Handle.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"

namespace Engine {
class Button;
}

namespace UI {

class UISettingsPanel;

/// The pause screen. The race pauses through the framework's time service when the player presses the
/// pause button (a UIScreenButton) or the pause key, or when the window loses the focus or is minimised;
/// only the resume control (or the pause key again) lets it go on, exactly where it stood.
class UIPausePanel : public UIPanel, public Game::IResettable {
public:
    /// Entering MainMenu: hide, and let time run again.
    void ResetComponent() override;

    /// Pauses a running race (gameplay or the bonus walk) and shows the screen; does nothing otherwise.
    void Pause();
    /// Hides the screen (and the settings opened from it) and lets time run again.
    void Resume();
    /// True while this screen holds the race paused.
    bool HoldsPause() const { return _holdsPause; }

    Engine::Button* ResumeButton() const { return _resumeButton.Get(); }

    /// Content field: _resumeButton.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void OnAppEvent(Engine::AppEventKind kind);
    static bool RaceRuns();
    /// The settings screen when it shows over this one.
    static UISettingsPanel* ShownSettings();

    Engine::Handle<Engine::Button> _resumeButton;
    bool _holdsPause = false;
};

} // namespace UI
