#pragma once

#include "engine/content/AssetKind.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A named buffer of PCM audio: float samples in [-1, 1], interleaved by channel. Clips never change
/// once made, so the mixer thread can read one while the game holds it.
class SoundClip {
public:
    /// `samples` holds FrameCount() × channels values; a trailing partial frame is dropped.
    SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    /// A sine tone: `frequency` in Hz, `seconds` long, peak `amplitude` (0..1), mono.
    static std::shared_ptr<SoundClip> Tone(std::string name, float frequency, float seconds,
                                           float amplitude = 0.5f, int sampleRate = 48000);
    /// Reads a WAV file (any PCM or float encoding SDL reads) into float samples at the file's own rate
    /// and channel count. Null, with a warning naming the file, when it cannot be read.
    static std::shared_ptr<SoundClip> LoadWav(const std::filesystem::path& file, std::string name);
    /// The content asset at `path` ("audio/Jump" is content/audio/Jump.wav; a bare "Jump" is looked for
    /// there too), named after the file. Each file is read once while someone holds its clip; null when
    /// there is no such file, or the path leaves the content root.
    static std::shared_ptr<SoundClip> Load(const std::string& path);

    const std::string& Name() const { return _name; }
    /// Frames per second, usually 44100 or 48000.
    int SampleRate() const { return _sampleRate; }
    /// 1 (mono) or 2 (stereo); more are kept but mixed by wrapping onto the output channels.
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _frameCount; }
    /// Seconds.
    float Duration() const;
    /// Sample of `channel` in `frame`; both must be in range.
    float Sample(std::size_t frame, int channel) const { return _samples[frame * _channels + channel]; }
    const std::vector<float>& Samples() const { return _samples; }

private:
    std::string _name;
    int _sampleRate = 48000;
    int _channels = 1;
    std::size_t _frameCount = 0;
    std::vector<float> _samples;
};

/// A std::shared_ptr<SoundClip> field is written in content as the clip's path, "audio/Jump".
template <>
struct AssetKind<SoundClip> {
    static constexpr std::string_view Kind = "sound clip";
    static std::shared_ptr<SoundClip> Load(const std::string& path) { return SoundClip::Load(path); }
};

} // namespace Engine
