/*
 * Renders a sound effect by summing its layers, each from its own start time, into one mono
 * buffer, then normalising and scaling it. Clip keeps one result per variant and calls Render for
 * those not made yet.
 */
#include "engine/audio/SynthPatch.h"

#include "engine/audio/Loudness.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SynthLayer::Fields(FieldVisitor& v)
{
    SynthTone::Fields(v);
    v.Field("start", start, FieldRange{0.0f, 30.0f});
}

void SynthPatch::Fields(FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("name", name);
    v.Field("layers", layers);
    v.Field("steps", steps);
    v.Field("level", level, FieldRange{0.0f, 1.0f});
    // Visiting may change the layers or steps, so kept clips are dropped.
    _clips.clear();
}

std::shared_ptr<SoundClip> SynthPatch::Render(int variant) const
{
    // Must come before the lookup in steps; there is at least one variant, so the range is never
    // empty.
    variant = std::clamp(variant, 0, VariantCount() - 1);
    // Four octaves either way is as far as a variant goes.
    const double semitones = steps.empty() ? 0.0 : std::clamp(steps[static_cast<std::size_t>(variant)], -48.0f, 48.0f);
    // 12 semitones give a ratio of 2, -12 give 0.5.
    const double ratio = std::pow(2.0, semitones / 12.0);
    std::vector<float> samples;
    std::uint32_t seed = 1;
    for (const SynthLayer& layer : layers) {
        const auto start = static_cast<std::size_t>(std::max(0.0f, layer.start) * SampleRate);
        // Without wrapping, the buffer grows to the end of the latest layer.
        layer.Render(samples, start, SampleRate, ratio, false, seed++);
    }
    const auto window = static_cast<std::size_t>(LoudnessWindowSeconds * SampleRate);
    Loudness::Normalise(samples, window, TargetRms, PeakLimit);
    // Applied after normalising, which would otherwise cancel it.
    const float scale = std::clamp(level, 0.0f, 1.0f);
    for (float& s : samples) {
        s *= scale;
    }
    std::string clipName = VariantCount() > 1 ? name + "#" + std::to_string(variant) : name;
    return std::make_shared<SoundClip>(std::move(clipName), SampleRate, 1, std::move(samples));
}

std::shared_ptr<SoundClip> SynthPatch::Clip(int variant) const
{
    variant = std::clamp(variant, 0, VariantCount() - 1);
    // A changed number of steps discards all kept clips.
    if (_clips.size() != static_cast<std::size_t>(VariantCount())) {
        _clips.assign(static_cast<std::size_t>(VariantCount()), nullptr);
    }
    auto& clip = _clips[static_cast<std::size_t>(variant)];
    if (!clip) {
        clip = Render(variant);
    }
    return clip;
}

} // namespace Engine
