/*
 * Shows on/off switches for sound, music and haptics and keeps the choices in the preference
 * store. Each toggle reads the stored value, writes its opposite and redraws all three labels from
 * the store. The haptics choice is also passed on to CrossPlatformTaptic, both when the panel is
 * enabled and on each toggle.
 */
#include "flow/ui/UISettingsPanel.h"

#include "core/data/DataManager.h"
#include "core/haptics/CrossPlatformTaptic.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace UI {
namespace {

// Looked up afresh on each use; null when there is no data manager, so callers have to check.
Nimbra::IPrefsManager* Store()
{
    Nimbra::IDataManager* data = Nimbra::DataManager::Instance();
    return data ? data->DefaultPrefsManager() : nullptr;
}

// The two volumes are stored as floats and haptics as an int, so isFloat must match the key both
// here and in WriteSwitch. A missing store reads as on, and 1 is the default passed to the
// getters. Any volume above 0 counts as on, so 0.4 does too.
bool ReadSwitch(Nimbra::PrefsKey key, bool isFloat)
{
    Nimbra::IPrefsManager* store = Store();
    if (!store) {
        return true;
    }
    return isFloat ? store->GetFloat(key, 1.0f) > 0.0f : store->GetInt(key, 1) != 0;
}

void WriteSwitch(Nimbra::PrefsKey key, bool isFloat, bool on)
{
    if (Nimbra::IPrefsManager* store = Store()) {
        if (isFloat) {
            // A switch keeps no earlier volume: a stored 0.4 turned off and on again comes back as
            // 1.0.
            store->SetFloat(key, on ? 1.0f : 0.0f);
        } else {
            store->SetInt(key, on ? 1 : 0);
        }
    }
}

// A switch reads at a glance: its words and its button's colour, bright when on, grey when off.
constexpr Engine::Rgba OnColor{0.290f, 0.361f, 0.784f, 1.0f};
constexpr Engine::Rgba OffColor{0.42f, 0.435f, 0.5f, 1.0f};

void ShowSwitch(Engine::Text* label, const char* name, bool on)
{
    if (!label) {
        return;
    }
    label->SetString(std::string(name) + (on ? " ON" : " OFF"));
    // The button is taken to be the label's parent object. Without a parent, or an image on it,
    // only the words change.
    if (Engine::Transform* button = label->GetTransform().Parent()) {
        if (Engine::Image* image = button->GetSceneObject().GetComponent<Engine::Image>()) {
            image->SetColor(on ? OnColor : OffColor);
        }
    }
}

} // namespace

void UISettingsPanel::Fields(Engine::FieldVisitor& v)
{
    UIPanel::Fields(v);
    v.Field("_backButton", _backButton);
    v.Field("_soundButton", _soundButton);
    v.Field("_musicButton", _musicButton);
    v.Field("_hapticsButton", _hapticsButton);
    v.Field("_soundLabel", _soundLabel);
    v.Field("_musicLabel", _musicLabel);
    v.Field("_hapticsLabel", _hapticsLabel);
}

bool UISettingsPanel::SoundOn() { return ReadSwitch(Nimbra::PrefsKey::MasterVolume_d_float, true); }
bool UISettingsPanel::MusicOn() { return ReadSwitch(Nimbra::PrefsKey::MusicVolume_d_float, true); }
bool UISettingsPanel::HapticsOn() { return ReadSwitch(Nimbra::PrefsKey::Haptics_d_int, false); }

void UISettingsPanel::Initialize()
{
    UIPanel::Initialize();
    ListenOnce(_backButton.Get(), this, &UISettingsPanel::Close);
    ListenOnce(_soundButton.Get(), this, &UISettingsPanel::ToggleSound);
    ListenOnce(_musicButton.Get(), this, &UISettingsPanel::ToggleMusic);
    ListenOnce(_hapticsButton.Get(), this, &UISettingsPanel::ToggleHaptics);
    // The stored choice holds from the first frame, before anyone opens the screen.
    Nimbra::CrossPlatformTaptic::SetEnabled(HapticsOn());
    ShowSwitches();
}

void UISettingsPanel::OnDestroy()
{
    StopListening(_backButton.Get(), this, &UISettingsPanel::Close);
    StopListening(_soundButton.Get(), this, &UISettingsPanel::ToggleSound);
    StopListening(_musicButton.Get(), this, &UISettingsPanel::ToggleMusic);
    StopListening(_hapticsButton.Get(), this, &UISettingsPanel::ToggleHaptics);
}

void UISettingsPanel::ResetComponent() { SetActive(false); }

void UISettingsPanel::Open()
{
    // Redrawn before showing, so the labels match the store even if it changed while the screen
    // was hidden.
    ShowSwitches();
    SetActive(true);
}

void UISettingsPanel::Close() { SetActive(false); }

void UISettingsPanel::ToggleSound()
{
    WriteSwitch(Nimbra::PrefsKey::MasterVolume_d_float, true, !SoundOn());
    ShowSwitches();
}

void UISettingsPanel::ToggleMusic()
{
    WriteSwitch(Nimbra::PrefsKey::MusicVolume_d_float, true, !MusicOn());
    ShowSwitches();
}

void UISettingsPanel::ToggleHaptics()
{
    // Worked out once, before the write, because HapticsOn reads the store and would give the new
    // value afterwards.
    const bool on = !HapticsOn();
    WriteSwitch(Nimbra::PrefsKey::Haptics_d_int, false, on);
    Nimbra::CrossPlatformTaptic::SetEnabled(on);
    ShowSwitches();
}

// The labels show what the store gives back, not what was clicked, so every caller writes first
// and redraws after.
void UISettingsPanel::ShowSwitches()
{
    ShowSwitch(_soundLabel.Get(), "SOUND", SoundOn());
    ShowSwitch(_musicLabel.Get(), "MUSIC", MusicOn());
    ShowSwitch(_hapticsLabel.Get(), "HAPTICS", HapticsOn());
}

} // namespace UI
