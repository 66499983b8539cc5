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
    const bool driverChosen = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (backend->Start(driverChosen)) {
        return backend;
    }
    if (!driverChosen) {
        // No sound card (CI, containers): the dummy driver still runs the mixer at real time.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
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
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    _rate = obtained.freq;
    _channels = std::max<int>(obtained.channels, 1);
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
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

SdlAudioBackend::MixVoice* SdlAudioBackend::Find(std::uint64_t id)
{
    for (MixVoice& v : _voices) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

void SdlAudioBackend::Advance(std::span<AudioVoice* const> voices, float)
{
    std::lock_guard guard(_lock);
    for (AudioVoice* voice : voices) {
        const MixVoice* mixed = Find(voice->id);
        // A voice restarted or given another clip since the last hand-over keeps the game's state.
        if (!mixed || mixed->startCount != voice->startCount || mixed->clip != voice->clip) {
            continue;
        }
        voice->position = mixed->position;
        if (mixed->finished && voice->playing) {
            voice->playing = false;
            voice->position = 0.0;
        }
    }
}

void SdlAudioBackend::Submit(std::span<AudioVoice* const> voices)
{
    std::lock_guard guard(_lock);
    for (MixVoice& v : _voices) {
        v.seen = false;
    }
    for (const AudioVoice* voice : voices) {
        MixVoice* mixed = Find(voice->id);
        if (!mixed) {
            mixed = &_voices.emplace_back();
            mixed->id = voice->id;
            mixed->startCount = voice->startCount - 1; // forces the restart below
        }
        if (mixed->startCount != voice->startCount || mixed->clip != voice->clip) {
            mixed->startCount = voice->startCount;
            mixed->position = voice->position;
            mixed->finished = false;
            mixed->clip = voice->clip;
        }
        mixed->gain = voice->gain;
        mixed->loop = voice->loop;
        mixed->playing = voice->playing;
        mixed->paused = voice->paused;
        mixed->seen = true;
    }
    // Dropped here, on the game thread, so the last reference to a clip never goes on the audio thread.
    std::erase_if(_voices, [](const MixVoice& v) { return !v.seen; });
}

void SdlAudioBackend::AudioCallback(void* self, unsigned char* stream, int length)
{
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = length / static_cast<int>(sizeof(float)) / backend->_channels;
    std::memset(stream, 0, static_cast<std::size_t>(length));
    backend->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioBackend::Mix(float* out, int frames)
{
    const int channels = _channels;
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    {
        std::lock_guard guard(_lock);
        for (MixVoice& v : _voices) {
            if (!v.playing || v.paused || v.finished || !v.clip || v.clip->FrameCount() == 0) {
                continue;
            }
            const SoundClip& clip = *v.clip;
            const double length = static_cast<double>(clip.FrameCount());
            const double step = static_cast<double>(clip.SampleRate()) / _rate;
            const std::size_t last = clip.FrameCount() - 1;
            for (int f = 0; f < frames; ++f) {
                const auto i0 = static_cast<std::size_t>(v.position);
                const std::size_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : last);
                const float t = static_cast<float>(v.position - static_cast<double>(i0));
                for (int c = 0; c < channels; ++c) {
                    const int source = clip.Channels() == 1 ? 0 : c % clip.Channels();
                    const float a = clip.Sample(i0, source);
                    const float b = clip.Sample(i1, source);
                    out[f * channels + c] += (a + (b - a) * t) * v.gain;
                }
                v.position += step;
                if (v.position >= length) {
                    if (v.loop) {
                        v.position = std::fmod(v.position, length);
                    } else {
                        v.finished = true;
                        v.position = 0.0;
                        break;
                    }
                }
            }
        }
    }
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::abs(out[i]));
    }
    _lastPeak.store(peak, std::memory_order_relaxed);
    _mixedBuffers.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Engine
