/*
 * Measures level with a sliding window of squared samples and scales a whole buffer by one gain
 * worked out from it.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Loudness::Peak(std::span<const float> samples)
{
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

float Loudness::LoudestRms(std::span<const float> samples, std::size_t window)
{
    if (samples.empty()) {
        return 0.0f;
    }
    // At least 1, so the division at the end is never by zero.
    window = std::clamp<std::size_t>(window, 1, samples.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    double loudest = sum;
    for (std::size_t i = window; i < samples.size(); ++i) {
        // Adds the square that enters the window and takes off the one that leaves. With a window
        // of 2 over 1, 2, 3 the sum goes from 5 to 5 + 9 - 1 = 13.
        sum += static_cast<double>(samples[i]) * samples[i] - static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
}

void Loudness::Normalise(std::span<float> samples, std::size_t window, float rms, float peakLimit)
{
    const float measured = LoudestRms(samples, window);
    const float peak = Peak(samples);
    if (measured <= 0.0f || peak <= 0.0f) {
        return;
    }
    // The smaller gain wins: for rms 0.2 measured at 0.1, and peak 0.8 limited to 0.9, it is
    // min(2, 1.125) = 1.125.
    const float gain = std::min(rms / measured, peakLimit / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

} // namespace Engine
