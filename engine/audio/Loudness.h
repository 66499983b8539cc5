#pragma once

#include <span>

namespace Engine {

/// Level measures and the normalisation that puts every synthesised sound at the set's one loudness.
class Loudness {
public:
    /// Largest absolute sample.
    static float Peak(std::span<const float> samples);
    /// Root mean square of the loudest stretch of `window` samples (all of them when shorter).
    static float LoudestRms(std::span<const float> samples, std::size_t window);
    /// Scales `samples` so the loudest stretch of `window` samples has RMS `rms`, but never so far that
    /// the peak passes `peakLimit`. Silence stays silence.
    static void Normalise(std::span<float> samples, std::size_t window, float rms, float peakLimit);
};

} // namespace Engine
