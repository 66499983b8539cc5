#include "engine/audio/MixdownAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine {

MixdownAudioBackend::MixdownAudioBackend(int rate, int channels) : _mixer(rate, channels) {}

void MixdownAudioBackend::Advance(std::span<AudioVoice* const> voices, float realDelta)
{
    // The fraction left over carries into the next frame. Frame lengths are floats: a 1/60 s frame is a
    // hair over 800 frames at 48 kHz, which the tolerance keeps at 800 for ever instead of 801 now and then.
    constexpr double tolerance = 1e-3;
    const double exact = _carry + static_cast<double>(std::max(realDelta, 0.0f)) * Rate();
    const double whole = std::floor(exact + tolerance);
    _carry = std::max(exact - whole, 0.0);
    if (whole >= 1.0) {
        const auto frames = static_cast<int>(whole);
        const std::size_t start = _samples.size();
        _samples.resize(start + static_cast<std::size_t>(frames) * static_cast<std::size_t>(Channels()));
        _mixer.Mix(_samples.data() + start, frames);
        _framesMixed += static_cast<std::uint64_t>(frames);
    }
    _mixer.Advance(voices);
}

} // namespace Engine
