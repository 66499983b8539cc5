#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

/// Mixes voices into interleaved float frames: linear resampling, gain glides instead of jumps, a short
/// fade where a sound is cut off, and a soft knee at the top so the sum never reaches full scale. It is
/// not thread-safe: a device back-end guards it with its own lock, an offline one calls it in turn.
class SoftwareMixer {
public:
    SoftwareMixer(int rate, int channels);

    int Rate() const { return _rate; }
    int Channels() const { return _channels; }

    /// The game's new voice state (see AudioBackend::Submit). Voices missing from the list fade out.
    void Submit(std::span<AudioVoice* const> voices);
    /// Writes positions and finished clips back into the game's voices (see AudioBackend::Advance).
    void Advance(std::span<AudioVoice* const> voices) const;
    /// Overwrites `frames` interleaved frames of `out` with the mix and moves every voice on.
    void Mix(float* out, int frames);

    /// Largest absolute sample of the last Mix.
    float LastPeak() const { return _lastPeak; }
    /// Voices the mixer still holds, the fading ones included.
    std::size_t VoiceCount() const { return _voices.size(); }

    /// Where the soft knee starts; below it the mix passes unchanged.
    static constexpr float KneeStart = 0.9f;
    /// Frames over which a cut-off sound fades and a gain change glides (5 ms at 48 kHz).
    static constexpr int FadeFrames = 240;

private:
    struct MixVoice {
        std::uint64_t id = 0;
        std::shared_ptr<const SoundClip> clip;
        /// What the game asked for, and where the mixer's glide has got to.
        float gain = 1.0f;
        float currentGain = 0.0f;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        /// Set when a clip that does not loop ran out.
        bool finished = false;
        bool seen = false;
        /// Gone from the game's list; removed once faded.
        bool dropped = false;
        double position = 0.0;
        std::uint32_t startCount = 0;
    };

    const MixVoice* Find(std::uint64_t id) const;
    MixVoice* Find(std::uint64_t id);
    void MixVoiceInto(MixVoice& v, float* out, int frames);
    /// Moves a voice `frames` of its clip on: a looping one wraps round, one that does not ends. False
    /// once it has ended.
    static bool MoveOn(MixVoice& v, double frames, double length);

    int _rate;
    int _channels;
    std::vector<MixVoice> _voices;
    float _lastPeak = 0.0f;
};

} // namespace Engine
