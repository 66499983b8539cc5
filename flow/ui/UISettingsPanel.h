#pragma once

#include "core/data/PrefsKey.h"
#include "engine/scene/Handle.h"
#include "flow/IResettable.h"
#include "flow/ui/UIPanel.h"


namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace UI {

/// The settings screen: switches for sound, music and haptics, stored with the rest of the progress so
/// they survive a restart. Sound and music are the stored master and music volumes (1 on, 0 off; on when
/// never stored), haptics its own key (1 on, 0 off). Opened by the menus' settings buttons (UIScreenButton),
/// closed by its back button.
class UISettingsPanel : public UIPanel, public Game::IResettable {
public:
    /// Entering MainMenu: hide.
    void ResetComponent() override;

    /// Flips one switch, stores it and shows it.
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    void Open();
    void Close();

    /// What the store holds now: on when never stored.
    static bool SoundOn();
    static bool MusicOn();
    static bool HapticsOn();

    Engine::Button* SoundButton() const { return _soundButton.Get(); }
    Engine::Button* MusicButton() const { return _musicButton.Get(); }
    Engine::Button* HapticsButton() const { return _hapticsButton.Get(); }

    /// Content fields: _backButton, _soundButton, _musicButton, _hapticsButton and the
    /// labels _soundLabel, _musicLabel, _hapticsLabel (each shows "<name> ON" or "<name> OFF").
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Initialize() override;
    void OnDestroy() override;

private:
    void ShowSwitches();

    Engine::Handle<Engine::Button> _backButton;
    Engine::Handle<Engine::Button> _soundButton;
    Engine::Handle<Engine::Button> _musicButton;
    Engine::Handle<Engine::Button> _hapticsButton;
    Engine::Handle<Engine::Text> _soundLabel;
    Engine::Handle<Engine::Text> _musicLabel;
    Engine::Handle<Engine::Text> _hapticsLabel;
};

} // namespace UI
