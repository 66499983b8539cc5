#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftwareMixer.h"

#include <cstdint>
#include <vector>

namespace Engine {

/// Mixes in simulated time, with no device: each frame start mixes exactly the frame that has just
/// passed (its unscaled length × the rate, the fraction carried on so no sample is lost) and keeps
/// it, so a seeded headless run always gives the same mix, sample for sample. A sound started during a
/// frame is heard from that frame's end, as on a device with no buffer of its own.
class MixdownAudioBackend final : public AudioBackend {
public:
    static constexpr int DefaultRate = 48000;

    explicit MixdownAudioBackend(int rate = DefaultRate, int channels = 2);

    std::string_view Name() const override { return "mixdown"; }
    void Advance(std::span<AudioVoice* const> voices, float realDelta) override;
    void Submit(std::span<AudioVoice* const> voices) override { _mixer.Submit(voices); }
    float LastMixPeak() const override { return _mixer.LastPeak(); }

    int Rate() const { return _mixer.Rate(); }
    int Channels() const { return _mixer.Channels(); }
    /// Everything mixed so far, interleaved.
    const std::vector<float>& Samples() const { return _samples; }
    std::uint64_t FramesMixed() const { return _framesMixed; }
    /// Where in the mix a sound started now would begin, in seconds.
    double SecondsMixed() const { return static_cast<double>(_framesMixed) / Rate(); }

private:
    SoftwareMixer _mixer;
    std::vector<float> _samples;
    double _carry = 0.0;
    std::uint64_t _framesMixed = 0;
};

} // namespace Engine
