#pragma once

#include "engine/audio/SynthTone.h"
#include "engine/content/SettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SoundClip;

/// One tone of a patch and when it starts, in seconds from the sound's beginning.
struct SynthLayer : SynthTone {
    float start = 0.0f;

    void Fields(FieldVisitor& v);
};

/// A sound effect described as data and synthesised when first asked for (content/audio/<Name>.json,
/// type Engine.SynthPatch): its tones, and the transpositions of its variants, so that one patch gives
/// a rising row of chimes or ticks. Every variant is normalised to the sound set's one loudness, then
/// scaled by `level`.
class SynthPatch : public SettingsAsset {
public:
    static constexpr int SampleRate = 48000;
    /// The set's loudness: RMS of a sound's loudest 30 ms, and the peak no sound passes, so that a few
    /// sounds at once and the music stay clear of full scale.
    static constexpr float TargetRms = 0.16f;
    static constexpr float PeakLimit = 0.42f;
    static constexpr float LoudnessWindowSeconds = 0.03f;

    /// Names the clips ("Gem", "Gem#3").
    std::string name = "Synth";
    std::vector<SynthLayer> layers;
    /// Semitones of each variant; empty: one variant, as written.
    std::vector<float> steps;
    /// Loudness relative to the set's, 0..1 (a soft sound on purpose).
    float level = 1.0f;

    /// Number of variants: the steps, at least one.
    int VariantCount() const { return steps.empty() ? 1 : static_cast<int>(steps.size()); }
    /// The clip of `variant`, held within [0, VariantCount()); made on first use and kept.
    std::shared_ptr<SoundClip> Clip(int variant = 0) const;
    /// A fresh render of `variant`, not kept.
    std::shared_ptr<SoundClip> Render(int variant) const;

    void Fields(FieldVisitor& v) override;

private:
    mutable std::vector<std::shared_ptr<SoundClip>> _clips;
};

} // namespace Engine
