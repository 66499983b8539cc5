#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {

class AudioSystem;
class SoundClip;

/// Plays one clip at a time from its object. Playback belongs to the runtime's audio system: a source
/// only sounds while enabled and active, and disabling it stops it. The playing state the game reads
/// changes only at frame starts, so a clip that ran out reads not playing from the next frame on.
///
/// Loudness: volume (0..1) × the distance factor, or silence while muted. The distance factor blends,
/// by spatial blend (0 = not positional, 1 = fully), from 1 to minDistance / distance to the listener,
/// with the distance held within [minDistance, maxDistance]; a minimum of 0 or less never attenuates.
class SoundSource : public Component {
public:
    SoundSource();
    ~SoundSource() override;

    const std::shared_ptr<SoundClip>& Clip() const { return _clip; }
    /// Another clip stops the source.
    void SetClip(std::shared_ptr<SoundClip> clip);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// 0..1, clamped; default 1.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    /// 0 (default: heard the same everywhere) to 1 (fully positional), clamped.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Metres; defaults 1 and 500. Stored as given.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }

    /// Starts the clip from its beginning (also when playing or paused). Without a clip, or while the
    /// source is disabled, nothing plays.
    void Play();
    /// Holds the clip where it is; Play starts over, UnPause goes on.
    void Pause();
    void UnPause();
    void Stop();
    /// Playing and not paused.
    bool IsPlaying() const { return _voice.playing && !_voice.paused; }
    bool IsPaused() const { return _voice.playing && _voice.paused; }
    /// Seconds into the clip.
    float Time() const;

    /// The loudness the mixer applies now (see the class comment), 0..1.
    float EffectiveGain() const;

    /// Content fields: clip, loop, volume, mute, spatialBlend, minDistance, maxDistance.
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    /// Copies clip, loop and gain into the voice before the back-end reads it.
    AudioVoice& SyncVoice();

    std::shared_ptr<SoundClip> _clip;
    bool _loop = false;
    float _volume = 1.0f;
    bool _mute = false;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    AudioVoice _voice;
    AudioSystem* _system = nullptr;
};

} // namespace Engine
