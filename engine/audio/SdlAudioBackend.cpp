/*
 * Runs a software mixer from SDL's audio callback while the game thread feeds it voice state. Open
 * builds the object, and Start opens the device, creates the mixer and then unpauses, so the
 * callback finds a mixer ready. Advance, Submit and the callback take the same lock around the
 * mixer, while the peak and buffer count leave the audio thread as atomics. Destruction closes the
 * device before any member goes.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/SoundClip.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open()
{
    // A driver named in the environment is kept: it gets no dummy fallback, and Start skips the
    // device count for it.
    const bool driverChosen = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
    // make_unique cannot reach the private constructor.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (backend->Start(driverChosen)) {
        return backend;
    }
    if (!driverChosen) {
        // No sound card (CI, containers): the dummy driver still runs the mixer at real time.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The failed first Start left _device at 0 and SDL audio shut down, so the same object can
        // be started again.
        if (backend->Start(true)) {
            Log::Info("No sound device found; mixing through SDL's dummy audio driver");
            return backend;
        }
    }
    Log::Warning(std::string("Cannot open an audio device: ") + SDL_GetError());
    return nullptr;
}

bool SdlAudioBackend::Start(bool driverChosen)
{
    // SDL counts subsystem starts, so each later failure here pairs this with a quit; after
    // success the destructor does it, going by a non-zero _device.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        return false;
    }
    // Trying to open a device on a driver that found none only fills the console with its complaints.
    if (!driverChosen && SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = &SdlAudioBackend::AudioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Rate and channel count may come back different, but not the sample format, which is why the
    // callback can treat the stream as floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    _rate = obtained.freq;
    _channels = std::max<int>(obtained.channels, 1);
    _bufferFrames = obtained.samples;
    {
        std::lock_guard guard(_lock);
        _mixer = std::make_unique<SoftwareMixer>(_rate, _channels);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    Log::Info("Audio on SDL's '" + _driver + "' driver: " + std::to_string(_rate) + " Hz, " +
              std::to_string(_channels) + " channels, buffer of " + std::to_string(_bufferFrames) + " frames (" +
              std::to_string(static_cast<int>(BufferSeconds() * 1000.0f + 0.5f)) + " ms)");
    // SDL opens devices paused. Callbacks begin here, after _channels and _mixer, which they read,
    // have been set.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

SdlAudioBackend::~SdlAudioBackend()
{
    if (_device != 0) {
        // Closing waits for a callback in progress, so the mixer is done with this object afterwards.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Advance(std::span<AudioVoice* const> voices, float)
{
    // The frame length is ignored, since positions come from what the audio thread has mixed.
    std::lock_guard guard(_lock);
    _mixer->Advance(voices);
}

void SdlAudioBackend::Submit(std::span<AudioVoice* const> voices)
{
    std::lock_guard guard(_lock);
    _mixer->Submit(voices);
}

void SdlAudioBackend::AudioCallback(void* self, unsigned char* stream, int length)
{
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // length is in bytes: 4096 bytes of stereo floats are 4096 / 4 / 2 = 512 frames.
    const int frames = length / static_cast<int>(sizeof(float)) / backend->_channels;
    float peak = 0.0f;
    {
        std::lock_guard guard(backend->_lock);
        backend->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
        peak = backend->_mixer->LastPeak();
    }
    // Relaxed order is enough, as no other data is published through these two values.
    backend->_lastPeak.store(peak, std::memory_order_relaxed);
    backend->_mixedBuffers.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine
