/*
 * Keeps the playback state of one source in an AudioVoice. Play, Pause and Stop only change that
 * voice's flags and position, while SyncVoice brings its clip, loop and gain up to date for the
 * mixer. Enabling adds the source to the current audio system; disabling or destroying it removes
 * it again.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {
namespace {

// Ids start at 1, so 0 is never given out.
std::uint64_t NextVoiceId()
{
    static std::uint64_t next = 0;
    return ++next;
}

} // namespace

SoundSource::SoundSource() { _voice.id = NextVoiceId(); }

SoundSource::~SoundSource()
{
    if (_system) {
        _system->Remove(*this);
    }
}

void SoundSource::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("clip", _clip);
    v.Field("loop", _loop);
    v.Field("volume", _volume);
    v.Field("mute", _mute);
    v.Field("spatialBlend", _spatialBlend);
    v.Field("minDistance", _minDistance);
    v.Field("maxDistance", _maxDistance);
}

void SoundSource::SetClip(std::shared_ptr<SoundClip> clip)
{
    // Setting the same clip again doesn't interrupt it. Another clip must rewind, as the position
    // counts frames of the old one.
    if (clip != _clip) {
        Stop();
    }
    _clip = std::move(clip);
}

void SoundSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

void SoundSource::SetSpatialBlend(float blend) { _spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

void SoundSource::Play()
{
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled sound source: " + GetSceneObject().Name());
        return;
    }
    // Goes up even if the voice was already playing, so a restart shows as a change.
    ++_voice.startCount;
    _voice.position = 0.0;
    _voice.paused = false;
    _voice.playing = _clip && _clip->FrameCount() > 0;
}

void SoundSource::Pause() { _voice.paused = true; }

void SoundSource::UnPause() { _voice.paused = false; }

void SoundSource::Stop()
{
    _voice.playing = false;
    _voice.paused = false;
    _voice.position = 0.0;
}

float SoundSource::Time() const
{
    return _clip ? static_cast<float>(_voice.position / _clip->SampleRate()) : 0.0f;
}

float SoundSource::EffectiveGain() const
{
    if (_mute) {
        return 0.0f;
    }
    float distanceFactor = 1.0f;
    if (_spatialBlend > 0.0f && _minDistance > 0.0f) {
        const float distance = Distance(GetTransform().Position(), AudioListener::Position());
        // The inner max keeps the clamp's bounds in order when the maximum is below the minimum.
        // With minimum 1 and distance 4 the factor is 0.25, and a blend of 0.5 then gives 0.625 of
        // the volume.
        const float held = std::clamp(distance, _minDistance, std::max(_minDistance, _maxDistance));
        distanceFactor = _minDistance / held;
    }
    return _volume * (1.0f + (distanceFactor - 1.0f) * _spatialBlend);
}

AudioVoice& SoundSource::SyncVoice()
{
    _voice.clip = _clip;
    _voice.loop = _loop;
    _voice.gain = EffectiveGain();
    return _voice;
}

void SoundSource::OnEnable()
{
    if (AudioSystem* system = AudioSystem::Current()) {
        system->Add(*this);
    }
}

void SoundSource::OnDisable()
{
    // Rewinds first, so enabling the source again doesn't resume the old playback.
    Stop();
    if (_system) {
        _system->Remove(*this);
    }
}

} // namespace Engine
