#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftwareMixer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

/// Mixes every playing voice in software (SoftwareMixer) on SDL's audio thread and plays the result on
/// the default device, asking for a buffer of about 10 ms so a sound is heard soon after its event. The game thread hands voice state over under a lock once per frame (Submit) and reads back
/// positions and finished clips at the start of the next (Advance); the audio thread only ever reads
/// clips, so no clip is freed there.
class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default output device as float stereo at 48 kHz (or what the device offers). Where
    /// SDL_AUDIODRIVER is unset and no device opens, sets it to SDL's "dummy" driver, which consumes
    /// sound at real time without a sound card, and tries again. Null, with a warning, when neither opens.
    static std::unique_ptr<SdlAudioBackend> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    void Advance(std::span<AudioVoice* const> voices, float realDelta) override;
    void Submit(std::span<AudioVoice* const> voices) override;
    float LastMixPeak() const override { return _lastPeak.load(std::memory_order_relaxed); }

    /// Buffers mixed so far; rises about every 10 ms while the device runs.
    std::uint64_t MixedBuffers() const { return _mixedBuffers.load(std::memory_order_relaxed); }
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& DriverName() const { return _driver; }
    int DeviceRate() const { return _rate; }
    int DeviceChannels() const { return _channels; }
    /// Frames the device asks for at a time, and the delay that adds to what is heard, in seconds.
    int BufferFrames() const { return _bufferFrames; }
    float BufferSeconds() const { return static_cast<float>(_bufferFrames) / static_cast<float>(_rate); }

private:
    SdlAudioBackend() = default;
    /// Starts SDL audio and opens the device; false (with SDL shut down again) when that fails.
    bool Start(bool driverChosen);
    static void AudioCallback(void* self, unsigned char* stream, int length);

    std::uint32_t _device = 0;
    int _rate = 48000;
    int _channels = 2;
    std::string _driver;
    int _bufferFrames = 0;
    std::mutex _lock;
    // Made once the device's format is known; guarded by _lock.
    std::unique_ptr<SoftwareMixer> _mixer;
    std::atomic<float> _lastPeak{0.0f};
    std::atomic<std::uint64_t> _mixedBuffers{0};
};

} // namespace Engine
