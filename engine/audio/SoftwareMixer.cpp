/*
 * Keeps its own copy of each voice's state, matched to the game's by id, so Mix never touches the
 * game's voices. Submit copies state in, Mix adds the voices up and moves their positions on, and
 * Advance copies positions and endings back. startCount and clip together tell whether both sides
 * still mean the same playback. Each voice's currentGain chases a target, which is also how
 * pauses, stops and removals fade; a dropped voice is erased by a Submit that finds it silent or
 * finished.
 */
#include "engine/audio/SoftwareMixer.h"

#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

/// Passes samples below the knee unchanged and bends the rest towards, never onto, full scale.
float SoftKnee(float x)
{
    const float a = std::abs(x);
    if (a <= SoftwareMixer::KneeStart) {
        return x;
    }
    constexpr float room = 1.0f - SoftwareMixer::KneeStart;
    // tanh has slope 1 at zero, so the curve leaves the knee without a corner. An input of 1.0
    // gives 0.9 + 0.1 * tanh(1), about 0.976; at 2.0 tanh rounds to 1 and the cap of 0.9999 takes
    // over.
    const float bent = SoftwareMixer::KneeStart + room * std::tanh((a - SoftwareMixer::KneeStart) / room);
    return std::copysign(std::min(bent, 0.9999f), x);
}

} // namespace

// Both are at least 1, as MixVoiceInto divides by the rate.
SoftwareMixer::SoftwareMixer(int rate, int channels) : _rate(std::max(rate, 1)), _channels(std::max(channels, 1)) {}

const SoftwareMixer::MixVoice* SoftwareMixer::Find(std::uint64_t id) const
{
    for (const MixVoice& v : _voices) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

SoftwareMixer::MixVoice* SoftwareMixer::Find(std::uint64_t id)
{
    // The cast takes off just the const that as_const added.
    return const_cast<MixVoice*>(std::as_const(*this).Find(id));
}

void SoftwareMixer::Advance(std::span<AudioVoice* const> voices) const
{
    for (AudioVoice* voice : voices) {
        const MixVoice* mixed = Find(voice->id);
        // A voice restarted or given another clip since the last hand-over keeps the game's state.
        if (!mixed || mixed->startCount != voice->startCount || mixed->clip != voice->clip || !voice->playing) {
            continue;
        }
        voice->position = mixed->position;
        if (mixed->finished) {
            voice->playing = false;
            voice->position = 0.0;
        }
    }
}

void SoftwareMixer::Submit(std::span<AudioVoice* const> voices)
{
    for (MixVoice& v : _voices) {
        v.seen = false;
    }
    for (const AudioVoice* voice : voices) {
        // The pointer serves this pass alone, because a later emplace_back may move the voices.
        MixVoice* mixed = Find(voice->id);
        if (!mixed) {
            mixed = &_voices.emplace_back();
            mixed->id = voice->id;
            // The count is unsigned, so 0 wraps to the largest value and still differs.
            mixed->startCount = voice->startCount - 1; // forces the restart below
        }
        if (mixed->startCount != voice->startCount || mixed->clip != voice->clip) {
            mixed->startCount = voice->startCount;
            // Taking the game's position lets a voice that is new to this mixer, as after a change
            // of back-end, go on from where it was.
            mixed->position = voice->position;
            mixed->finished = false;
            mixed->clip = voice->clip;
            // A clip starts at its own level: its first samples carry the fade-in.
            mixed->currentGain = voice->playing && !voice->paused ? voice->gain : 0.0f;
        }
        // currentGain stays as it is for a voice that goes on, so Mix glides to the new gain.
        mixed->gain = voice->gain;
        mixed->loop = voice->loop;
        mixed->playing = voice->playing;
        mixed->paused = voice->paused;
        mixed->dropped = false;
        mixed->seen = true;
    }
    for (MixVoice& v : _voices) {
        if (!v.seen) {
            // Not playing means a target gain of 0, so the voice fades in the next Mix calls
            // before it is erased.
            v.dropped = true;
            v.playing = false;
        }
    }
    // Dropped here, on the game thread, so the last reference to a clip never goes on a mixing thread.
    std::erase_if(_voices, [](const MixVoice& v) { return v.dropped && (v.currentGain <= 0.0f || v.finished); });
}

bool SoftwareMixer::MoveOn(MixVoice& v, double frames, double length)
{
    v.position += frames;
    if (v.position < length) {
        return true;
    }
    if (v.loop) {
        // fmod rather than one subtraction, since the silent path moves a whole buffer at once and
        // may pass a short loop several times. At length 100, 99.5 + 1 becomes 0.5.
        v.position = std::fmod(v.position, length);
        return true;
    }
    v.finished = true;
    v.position = 0.0;
    return false;
}

void SoftwareMixer::MixVoiceInto(MixVoice& v, float* out, int frames)
{
    const SoundClip& clip = *v.clip;
    const double length = static_cast<double>(clip.FrameCount());
    // Clip frames per output frame: a 24000 Hz clip in a 48000 Hz mix moves on by 0.5.
    const double step = static_cast<double>(clip.SampleRate()) / _rate;
    const bool wanted = v.playing && !v.paused;
    const float target = wanted ? v.gain : 0.0f;
    // The slope is fixed, so a smaller change ends sooner: from 0.5 to 0 takes 120 frames.
    constexpr float glide = 1.0f / static_cast<float>(FadeFrames);

    // Silent and staying so (muted, or faded out): time goes on, nothing is added.
    if (target <= 0.0f && v.currentGain <= 0.0f) {
        // A paused or stopped voice keeps its position, while a muted one moves on and is in the
        // right place when its gain returns.
        if (!wanted) {
            return;
        }
        MoveOn(v, step * frames, length);
        return;
    }

    // Mix skips clips without frames, so this cannot wrap below zero.
    const std::size_t last = clip.FrameCount() - 1;
    const int clipChannels = clip.Channels();
    const int channels = _channels;
    float gain = v.currentGain;
    for (int f = 0; f < frames; ++f) {
        // min and max land the gain exactly on the target, so a fade does reach 0.
        if (gain < target) {
            gain = std::min(target, gain + glide);
        } else if (gain > target) {
            gain = std::max(target, gain - glide);
        }
        const auto i0 = static_cast<std::size_t>(v.position);
        // The last frame of a loop blends into its first, so the seam is interpolated too;
        // otherwise the last frame is held.
        const std::size_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : last);
        const float t = static_cast<float>(v.position - static_cast<double>(i0));
        float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
        if (clipChannels == 1) {
            const float a = clip.Sample(i0, 0);
            const float s = (a + (clip.Sample(i1, 0) - a) * t) * gain;
            for (int c = 0; c < channels; ++c) {
                frame[c] += s;
            }
        } else {
            for (int c = 0; c < channels; ++c) {
                // Clip channels repeat across the outputs: a stereo clip on four channels gives 0,
                // 1, 0, 1.
                const int source = c % clipChannels;
                const float a = clip.Sample(i0, source);
                frame[c] += (a + (clip.Sample(i1, source) - a) * t) * gain;
            }
        }
        if (!MoveOn(v, step, length)) {
            gain = 0.0f;
            break;
        }
        // Stopping once the fade is done leaves a paused voice where it fell silent, not at the
        // end of the buffer.
        if (!wanted && gain <= 0.0f) {
            break;
        }
    }
    v.currentGain = gain;
}

void SoftwareMixer::Mix(float* out, int frames)
{
    const std::size_t count = static_cast<std::size_t>(std::max(frames, 0)) * static_cast<std::size_t>(_channels);
    // Voices are added onto the buffer, so it has to start from zero.
    std::fill(out, out + count, 0.0f);
    for (MixVoice& v : _voices) {
        if (v.finished || !v.clip || v.clip->FrameCount() == 0) {
            continue;
        }
        MixVoiceInto(v, out, frames);
    }
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // The knee bends the sum, not single voices, and the peak is taken after it, so it stays
        // below 1.
        out[i] = SoftKnee(out[i]);
        peak = std::max(peak, std::abs(out[i]));
    }
    _lastPeak = peak;
}

} // namespace Engine
