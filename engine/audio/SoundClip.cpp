/*
 * Makes clips of float samples from a computed sine, from a WAV file decoded by SDL, or from a
 * content path. Load turns the path into one absolute file name, looks that up in a process-wide
 * map of weak pointers, and calls LoadWav on a miss. LoadWav and Tone both end in the constructor,
 * which holds rate and channels at 1 or more and trims the samples to whole frames. The map has no
 * lock, so calls to Load must not overlap.
 */
#include "engine/audio/SoundClip.h"

#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>

namespace Engine {
namespace {

/// Clips by absolute file path, so two fields naming one file share one clip (the stream lookups compare
/// clips by identity). Weak, so a clip nobody holds is read again next time.
std::map<std::filesystem::path, std::weak_ptr<SoundClip>>& ClipCache()
{
    static std::map<std::filesystem::path, std::weak_ptr<SoundClip>> cache;
    return cache;
}

/// A relative path that stays inside the root it is joined to.
bool StaysInside(const std::filesystem::path& relative)
{
    // On Windows "C:Jump" has a root name without being absolute, and joining it would replace the
    // root.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return false;
    }
    // Relies on a normalised path: "audio/../Jump" is already "Jump" by now, so a ".." still
    // present really climbs out.
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::filesystem::path WithWavExtension(std::filesystem::path path)
{
    // Appends instead of replacing, so "Jump.v2" becomes "Jump.v2.wav" and keeps its own dot.
    if (path.extension() != ".wav") {
        path += ".wav";
    }
    return path;
}

} // namespace

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : _name(std::move(name)), _sampleRate(std::max(sampleRate, 1)), _channels(std::max(channels, 1)),
      _samples(std::move(samples))
{
    // Divides by the clamped member, never by zero. Seven stereo samples give 3 frames, and the
    // resize drops the seventh.
    _frameCount = _samples.size() / static_cast<std::size_t>(_channels);
    _samples.resize(_frameCount * static_cast<std::size_t>(_channels));
}

float SoundClip::Duration() const { return static_cast<float>(_frameCount) / static_cast<float>(_sampleRate); }

std::shared_ptr<SoundClip> SoundClip::Tone(std::string name, float frequency, float seconds, float amplitude,
                                           int sampleRate)
{
    // A negative length gives an empty clip; 0.5 s at 48000 gives 24000 frames.
    const auto frames = static_cast<std::size_t>(std::max(seconds, 0.0f) * static_cast<float>(sampleRate));
    std::vector<float> samples(frames);
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (std::size_t i = 0; i < frames; ++i) {
        // The phase comes from the index, not a running sum, so rounding errors don't build up
        // over a long tone.
        samples[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
    }
    return std::make_shared<SoundClip>(std::move(name), sampleRate, 1, std::move(samples));
}

std::shared_ptr<SoundClip> SoundClip::LoadWav(const std::filesystem::path& file, std::string name)
{
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length)) {
        Log::Warning("Cannot read sound file " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }

    SDL_AudioCVT convert;
    // Rate and channel count are the same on both sides, so only the sample format changes.
    if (SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, wavFormat.channels, wavFormat.freq) < 0) {
        Log::Warning("Cannot convert sound file " + file.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 16-bit
    // audio grow to 2000 as floats.
    std::vector<Uint8> converted(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(convert.len_mult, 1)));
    std::memcpy(converted.data(), buffer, length);
    SDL_FreeWAV(buffer);
    convert.buf = converted.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        Log::Warning("Cannot convert sound file " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    // Only a conversion sets len_cvt; a file already in this format keeps its loaded length.
    const std::size_t bytes = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(float));
    return std::make_shared<SoundClip>(std::move(name), wavFormat.freq, wavFormat.channels, std::move(samples));
}

std::shared_ptr<SoundClip> SoundClip::Load(const std::string& path)
{
    const std::filesystem::path relative = WithWavExtension(std::filesystem::path(path).lexically_normal());
    if (!StaysInside(relative)) {
        return nullptr;
    }
    const std::filesystem::path root = Resources::ContentRoot();
    std::filesystem::path file = root / relative;
    std::error_code error;
    // The root itself wins over its audio folder. The error_code overload returns false for a
    // missing file instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) {
        file = root / "audio" / relative;
        if (!std::filesystem::is_regular_file(file, error)) {
            return nullptr;
        }
    }
    // Both ways of finding a file must end in the same key, or one file would get two clips.
    file = std::filesystem::absolute(file, error).lexically_normal();

    auto& cache = ClipCache();
    if (auto found = cache.find(file); found != cache.end()) {
        // An expired entry falls through to a new read, which overwrites it below. Failed reads
        // are not stored, so the next call tries again.
        if (auto clip = found->second.lock()) {
            return clip;
        }
    }
    std::shared_ptr<SoundClip> clip = LoadWav(file, relative.stem().string());
    if (clip) {
        cache[file] = clip;
    }
    return clip;
}

} // namespace Engine
