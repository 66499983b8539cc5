#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/SoundClip.h"

#include <cmath>

namespace Engine {

void NullAudioBackend::Advance(std::span<AudioVoice* const> voices, float realDelta)
{
    for (AudioVoice* voice : voices) {
        if (!voice->playing || voice->paused) {
            continue;
        }
        const double frames = voice->clip ? static_cast<double>(voice->clip->FrameCount()) : 0.0;
        if (frames <= 0.0) {
            voice->playing = false;
            voice->position = 0.0;
            continue;
        }
        voice->position += static_cast<double>(realDelta) * voice->clip->SampleRate();
        // Frame times are floats: a clip as long as a whole number of frames would otherwise end one
        // frame late by a rounding error.
        constexpr double tolerance = 1e-3;
        if (voice->position + tolerance < frames) {
            continue;
        }
        if (voice->loop) {
            voice->position = std::fmod(voice->position, frames);
        } else {
            voice->playing = false;
            voice->position = 0.0;
        }
    }
}

} // namespace Engine
