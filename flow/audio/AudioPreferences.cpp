#include "flow/audio/AudioPreferences.h"

#include "core/audio/AudioGroupManager.h"
#include "core/data/DataManager.h"
#include "core/data/PrefsKey.h"
#include "core/time/TimeManager.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game {
namespace {

/// Below this a volume is off: the group is muted rather than mixed at an inaudible level.
constexpr float Silent = 1e-3f;

void SetGroup(Nimbra::IAudioGroup* group, float volume)
{
    if (!group) {
        return;
    }
    Nimbra::AudioSettingsLayer& settings = group->Settings();
    settings.SetVolume(volume);
    settings.SetMute(volume < Silent);
}

} // namespace

float AudioPreferences::VolumeOf(float stored)
{
    if (!std::isfinite(stored) || stored < 0.0f) {
        return 0.0f;
    }
    return std::min(stored, 1.0f);
}

void AudioPreferences::OnEnable()
{
    if (Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance(); time && _pauseToken == 0) {
        _pauseToken = time->SubscribeOnPauseEvent([this](bool paused) { ApplyPause(paused); });
        ApplyPause(time->IsPaused());
    }
    _effects = _music = -1.0f;
    Apply();
}

void AudioPreferences::OnDisable()
{
    if (Nimbra::ITimeManager* time = Nimbra::TimeManager::Instance(); time && _pauseToken != 0) {
        time->UnsubscribeOnPauseEvent(_pauseToken);
    }
    _pauseToken = 0;
    ApplyPause(false);
}

void AudioPreferences::Update() { Apply(); }

void AudioPreferences::Apply()
{
    Nimbra::IAudioGroupManager* groups = Nimbra::AudioGroupManager::Instance();
    if (!Nimbra::DataManager::Instance() || !groups) {
        return;
    }
    // Read every frame, so read straight from the store the preference service keeps them in, by
    // names made once: a key name made afresh each time would cost an allocation a frame.
    static const std::string effectsKey = Nimbra::ToString(Nimbra::PrefsKey::MasterVolume_d_float);
    static const std::string musicKey = Nimbra::ToString(Nimbra::PrefsKey::MusicVolume_d_float);
    const Engine::PrefsStore& store = Engine::PrefsStore::Current();
    // A fresh install has stored neither, and is heard at full volume.
    const float effects = VolumeOf(store.GetFloat(effectsKey, 1.0f));
    const float music = VolumeOf(store.GetFloat(musicKey, 1.0f));
    if (effects != _effects) {
        SetGroup(groups->DefaultGroup(), effects);
        _effects = effects;
    }
    if (music != _music) {
        SetGroup(groups->MusicGroup(), music);
        _music = music;
    }
}

void AudioPreferences::ApplyPause(bool paused)
{
    Nimbra::IAudioGroupManager* groups = Nimbra::AudioGroupManager::Instance();
    if (!groups) {
        return;
    }
    for (Nimbra::IAudioGroup* group : {groups->DefaultGroup(), groups->MusicGroup()}) {
        if (group) {
            group->Settings().SetPause(paused);
        }
    }
}

} // namespace Game
