#pragma once

#include "engine/content/EnumNames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class FieldVisitor;

/// The oscillator of a synthesised tone.
enum class SynthWave : std::int32_t { Sine, Triangle, Square, Saw, Noise };

/// One synthesised note: an oscillator gliding from `frequency` to `frequencyEnd`, through a low-pass
/// filter gliding from `lowpass` to `lowpassEnd` and a high-pass one, shaped by an attack ramp, an
/// exponential decay and a release fade after the note's `length`. The envelope starts and ends at zero,
/// so a tone never clicks. A plain record that content fills.
struct SynthTone {
    SynthWave wave = SynthWave::Sine;
    /// Hz at the start; 0 renders nothing (noise has no pitch and ignores it).
    float frequency = 440.0f;
    /// Hz at the end of the note (exponential glide); 0: no glide.
    float frequencyEnd = 0.0f;
    /// Seconds the note is held, before its release.
    float length = 0.1f;
    /// Seconds from silence to full level.
    float attack = 0.003f;
    /// Time constant of the exponential decay while held, seconds; 0: no decay.
    float decay = 0.0f;
    /// Seconds of fade-out after the note's length.
    float release = 0.02f;
    /// Peak level, before the set's loudness normalisation.
    float gain = 1.0f;
    /// Low-pass cutoff in Hz at the start and the end (exponential glide); 0: no filter.
    float lowpass = 0.0f;
    float lowpassEnd = 0.0f;
    /// Filter resonance: 0.7 is flat, higher rings at the cutoff.
    float resonance = 0.7f;
    /// High-pass cutoff in Hz; 0: none.
    float highpass = 0.0f;
    /// Cents of a second, detuned oscillator mixed in beside the first (a wider, chorused tone); 0: none.
    float detune = 0.0f;
    /// Cycles per second of a gentle pitch wobble, and its depth in cents; 0: none.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;

    /// Seconds from the start to the end of the release.
    double Seconds() const;
    /// Adds the tone into mono `out` from frame `start`, at `rate` frames per second, transposed by
    /// `ratio` (2 = an octave up). With `wrap`, frames past the end of `out` go round to its start (a
    /// loop's tail rings on into its beginning); without, `out` grows to hold the whole tone. `seed`
    /// makes the noise of one tone the same at every render.
    void Render(std::vector<float>& out, std::size_t start, int rate, double ratio, bool wrap,
                std::uint32_t seed = 1) const;

    void Fields(FieldVisitor& v);
};

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::SynthWave, Sine, Triangle, Square, Saw, Noise)
