#include "engine/audio/SynthTone.h"

#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr double PiValue = std::numbers::pi; // π, named apart from the engine's own

/// Softens the corners of a stepped wave where its phase wraps, which keeps a bright square or saw
/// from folding high partials back down as harsh whistles.
double PolyBlep(double phase, double increment)
{
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// One oscillator's phase and its wave.
struct Oscillator {
    double phase = 0.0;
    double triangle = 0.0;

    double Next(SynthWave wave, double increment, std::uint32_t& noise)
    {
        double value = 0.0;
        switch (wave) {
        case SynthWave::Sine:
            value = std::sin(2.0 * PiValue * phase);
            break;
        case SynthWave::Triangle:
            value = 1.0 - 4.0 * std::abs(phase - 0.5);
            break;
        case SynthWave::Square: {
            value = phase < 0.5 ? 1.0 : -1.0;
            value += PolyBlep(phase, increment);
            value -= PolyBlep(std::fmod(phase + 0.5, 1.0), increment);
            value *= 0.7;
            break;
        }
        case SynthWave::Saw:
            value = (2.0 * phase - 1.0 - PolyBlep(phase, increment)) * 0.7;
            break;
        case SynthWave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            value = static_cast<double>(noise) / 2147483648.0 - 1.0;
            break;
        }
        phase += increment;
        phase -= std::floor(phase);
        return value;
    }
};

/// Zero-delay state-variable filter: its low-pass output, cutoff changeable per sample. The
/// coefficients are worked out again only when the cutoff moves.
struct LowPass {
    double ic1 = 0.0;
    double ic2 = 0.0;
    double lastCutoff = -1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;

    double Next(double x, double cutoff, double rate, double resonance)
    {
        if (cutoff != lastCutoff) {
            const double g = std::tan(PiValue * std::min(cutoff, rate * 0.45) / rate);
            const double k = 1.0 / std::max(resonance, 0.5);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
            lastCutoff = cutoff;
        }
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return v2;
    }
};

/// 0 to 1 with level ends: the fades of the envelope, smooth enough that neither end clicks.
double SmoothStep(double x) { return x <= 0.0 ? 0.0 : x >= 1.0 ? 1.0 : x * x * (3.0 - 2.0 * x); }

/// The factor per frame of an exponential glide from `from` to `to` over `frames` (1: none).
double GlideStep(double from, double to, std::size_t frames)
{
    return to > 0.0 && from > 0.0 && frames > 0 ? std::pow(to / from, 1.0 / static_cast<double>(frames)) : 1.0;
}

} // namespace

double SynthTone::Seconds() const { return std::max(0.0f, length) + std::max(0.0f, release); }

void SynthTone::Render(std::vector<float>& out, std::size_t start, int rate, double ratio, bool wrap,
                       std::uint32_t seed) const
{
    if ((frequency <= 0.0f && wave != SynthWave::Noise) || rate <= 0 || (wrap && out.empty())) {
        return;
    }
    const double sampleRate = rate;
    const auto frames = static_cast<std::size_t>(std::ceil(Seconds() * sampleRate));
    if (!wrap && out.size() < start + frames) {
        out.resize(start + frames, 0.0f);
    }
    const double held = std::max(0.0f, length);
    const double fade = std::max(0.0f, release);
    const double rise = std::max(attack, 0.0005f);
    const double frequencyStep = GlideStep(frequency, frequencyEnd, frames);
    const double cutoffRatio = wave == SynthWave::Noise ? 1.0 : ratio;
    const double cutoffStep = GlideStep(lowpass, lowpassEnd, frames);
    double f0 = frequency * ratio;
    double cutoff = lowpass * cutoffRatio;
    const double decayStep = decay > 0.0f ? std::exp(-1.0 / (decay * sampleRate)) : 1.0;
    double decayed = 1.0;
    const double detuneRatio = std::pow(2.0, detune / 1200.0);
    std::uint32_t noise = seed * 2654435761u + 1u;
    Oscillator first;
    Oscillator second;
    second.phase = 0.25; // a quarter cycle apart, so the pair never starts in a lump
    LowPass filter;
    double highpassState = 0.0;
    double lastInput = 0.0;
    const double highpassCoefficient = highpass > 0.0f ? std::exp(-2.0 * PiValue * highpass / sampleRate) : 0.0;

    std::size_t at = wrap ? start % out.size() : start;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = f0;
        f0 *= frequencyStep;
        if (vibratoRate > 0.0f && vibratoDepth != 0.0f) {
            f *= std::pow(2.0, vibratoDepth / 1200.0 * std::sin(2.0 * PiValue * vibratoRate * t));
        }
        const double increment = std::min(f / sampleRate, 0.49);
        double value = first.Next(wave, increment, noise);
        if (detune != 0.0f) {
            value = 0.5 * (value + second.Next(wave, std::min(increment * detuneRatio, 0.49), noise));
        }
        if (lowpass > 0.0f) {
            value = filter.Next(value, cutoff, sampleRate, resonance);
            cutoff *= cutoffStep;
        }
        if (highpass > 0.0f) {
            highpassState = highpassCoefficient * (highpassState + value - lastInput);
            lastInput = value;
            value = highpassState;
        }
        // Envelope: a smooth rise, the decay while held, then a smooth fall to exactly zero.
        double level = t < rise ? SmoothStep(t / rise) : 1.0;
        level *= decayed;
        decayed *= decayStep;
        if (t >= held) {
            level *= fade > 0.0 ? 1.0 - SmoothStep((t - held) / fade) : 0.0;
        }
        out[at] += static_cast<float>(value * level * gain);
        if (++at == out.size() && wrap) {
            at = 0;
        }
    }
}

// Ranges keep a mistyped number from asking for hours of sound or an oscillator past hearing.
void SynthTone::Fields(FieldVisitor& v)
{
    v.Field("wave", wave);
    v.Field("frequency", frequency, FieldRange{0.0f, 20000.0f});
    v.Field("frequencyEnd", frequencyEnd, FieldRange{0.0f, 20000.0f});
    v.Field("length", length, FieldRange{0.0f, 10.0f});
    v.Field("attack", attack, FieldRange{0.0f, 10.0f});
    v.Field("decay", decay, FieldRange{0.0f, 60.0f});
    v.Field("release", release, FieldRange{0.0f, 10.0f});
    v.Field("gain", gain, FieldRange{0.0f, 4.0f});
    v.Field("lowpass", lowpass, FieldRange{0.0f, 24000.0f});
    v.Field("lowpassEnd", lowpassEnd, FieldRange{0.0f, 24000.0f});
    v.Field("resonance", resonance, FieldRange{0.5f, 20.0f});
    v.Field("highpass", highpass, FieldRange{0.0f, 24000.0f});
    v.Field("detune", detune, FieldRange{-1200.0f, 1200.0f});
    v.Field("vibratoRate", vibratoRate, FieldRange{0.0f, 50.0f});
    v.Field("vibratoDepth", vibratoDepth, FieldRange{-1200.0f, 1200.0f});
}

} // namespace Engine
