#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Engine {

class SoundClip;

/// The playback state of one sound source, as the game thread sees it. The back-end reads it after the
/// frame's logic and writes position and the playing flag back at the start of the next frame, so a
/// source's state never changes under the game code within a frame.
struct AudioVoice {
    /// Unique per source for the whole run.
    std::uint64_t id = 0;
    std::shared_ptr<const SoundClip> clip;
    /// Volume after mute and distance, 0..1.
    float gain = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    /// Clip frames played so far (fractional: the mixer resamples).
    double position = 0.0;
    /// Raised by every Play, so the mixer knows to start over even when the source never stopped.
    std::uint32_t startCount = 0;
};

/// Where sound goes: a device mixer (SDL) or nowhere (the null back-end of headless runs and tests).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    /// Start of a frame: brings each voice's position and playing flag up to what has been played.
    /// `realDelta` is the frame's unscaled length in seconds (sound ignores the time scale).
    virtual void Advance(std::span<AudioVoice* const> voices, float realDelta) = 0;
    /// After the frame's logic: hands the voices' state to the mixer. Voices missing from the list are
    /// dropped.
    virtual void Submit(std::span<AudioVoice* const> voices) = 0;
    /// Largest absolute sample of the last mixed buffer (0 = silence); 0 for a back-end that mixes nothing.
    virtual float LastMixPeak() const { return 0.0f; }
};

} // namespace Engine
