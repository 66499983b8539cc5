/*
 * Renders a loop description into mono clips by adding every note into a buffer exactly one loop
 * long. Clip calls Render on first use; Render sums the tracks common to both renderings once into
 * _shared, copies that sum, adds the tracks particular to the one asked for, then applies echo and
 * loudness. Note starts and loop length are whole multiples of StepFrames, which keeps them on one
 * grid. The const methods fill unlocked caches, so calls on one loop must not overlap.
 */
#include "engine/audio/SynthLoop.h"

#include "engine/audio/Loudness.h"
#include "engine/audio/SoundClip.h"
#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine {
namespace {

// Note 69 is 440 Hz and 12 semitones double it, so note 57 gives 220 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// The semitone of chord tone `index`, going on an octave up past the chord's last tone.
int ChordTone(const std::vector<int>& notes, int index)
{
    if (notes.empty()) {
        return 0;
    }
    const int size = static_cast<int>(notes.size());
    // With notes 0, 4, 7, index 4 wraps to the second tone one octave up: 4 + 12 = 16.
    return notes[static_cast<std::size_t>(index % size)] + 12 * (index / size);
}

/// Adds a circular echo: each repeat `delay` frames after the one before, the loop's end feeding its
/// start. A few passes round the ring settle it, as the repeats fade geometrically.
void AddEcho(std::vector<float>& samples, std::size_t delay, float feedback, float level)
{
    const std::size_t n = samples.size();
    if (delay == 0 || n == 0 || level <= 0.0f) {
        return;
    }
    // Held below 1 so that the repeats die away.
    feedback = std::clamp(feedback, 0.0f, 0.9f);
    std::vector<float> echo(n, 0.0f);
    delay %= n;
    // The first pass starts from a silent tail; each later one reads the tail the pass before
    // wrote. What is still missing shrinks at least by the feedback each time: at 0.3, eight
    // passes leave under 0.0001 of the settled echo.
    for (int pass = 0; pass < 8; ++pass) {
        std::size_t from = n - delay;
        for (std::size_t i = 0; i < n; ++i) {
            echo[i] = samples[from] + feedback * echo[from];
            if (++from == n) {
                from = 0;
            }
        }
    }
    // A gentle low-pass on the repeats keeps them behind the dry notes; run twice round so it is circular too.
    float state = 0.0f;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            state += 0.25f * (echo[i] - state);
            if (pass == 1) {
                samples[i] += level * state;
            }
        }
    }
}

} // namespace

void SynthChord::Fields(FieldVisitor& v) { v.Field("notes", notes); }

void SynthTrack::Fields(FieldVisitor& v)
{
    SynthTone::Fields(v);
    v.Field("pattern", pattern);
    v.Field("octave", octave);
    v.Field("chord", chord);
    v.Field("drum", drum);
    v.Field("part", part);
    v.Field("gate", gate, FieldRange{0.0f, 1.0f});
    v.Field("brightens", brightens);
}

void SynthLoop::Fields(FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("name", name);
    v.Field("bpm", bpm, FieldRange{40.0f, 300.0f});
    v.Field("beatsPerBar", beatsPerBar);
    v.Field("stepsPerBeat", stepsPerBeat);
    v.Field("bars", bars);
    v.Field("root", root);
    v.Field("chords", chords);
    v.Field("tracks", tracks);
    v.Field("echoSteps", echoSteps);
    v.Field("echoFeedback", echoFeedback, FieldRange{0.0f, 0.9f});
    v.Field("echoLevel", echoLevel, FieldRange{0.0f, 1.0f});
    v.Field("brightness", brightness, FieldRange{0.1f, 10.0f});
    // A visit may have changed any field, so everything rendered is dropped; clips already handed
    // out live on with their holders. Setting a public field directly doesn't do this.
    _clips[0].reset();
    _clips[1].reset();
    _shared.clear();
}

std::size_t SynthLoop::StepFrames() const
{
    const double beatSeconds = 60.0 / std::clamp(bpm, 20.0f, 400.0f);
    const double stepSeconds = beatSeconds / std::clamp(stepsPerBeat, 1, MostStepsPerBeat);
    // Rounds once per step, so the loop stays a whole number of steps. At 120 bpm and 4 steps per
    // beat a step is 0.125 s, or 6000 frames.
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(stepSeconds * SampleRate)));
}

int SynthLoop::TotalSteps() const
{
    // The defaults give 4 × 4 × 4 = 64 steps; the limits allow at most 1024.
    return std::clamp(bars, 1, MostBars) * std::clamp(beatsPerBar, 1, MostBeatsPerBar) *
           std::clamp(stepsPerBeat, 1, MostStepsPerBeat);
}

std::size_t SynthLoop::LoopFrames() const
{
    const auto steps = static_cast<std::size_t>(TotalSteps());
    return steps * StepFrames();
}

void SynthLoop::RenderTrack(const SynthTrack& track, bool bright, std::vector<float>& samples, std::uint32_t& seed) const
{
    if (track.pattern.empty()) {
        return;
    }
    const std::size_t stepFrames = StepFrames();
    const int barSteps = std::clamp(beatsPerBar, 1, MostBeatsPerBar) * std::clamp(stepsPerBeat, 1, MostStepsPerBeat);
    const int totalSteps = TotalSteps();
    // Taken from the rounded frame count, so note lengths match the grid the notes start on.
    const double stepSeconds = static_cast<double>(stepFrames) / SampleRate;
    const auto patternLength = static_cast<int>(track.pattern.size());
    for (int step = 0; step < totalSteps; ++step) {
        // The pattern runs on across bar lines: 12 characters against 16-step bars start at a
        // different place in the next bar.
        const char c = track.pattern[static_cast<std::size_t>(step % patternLength)];
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digit && c != 'x' && c != 'X') {
            continue;
        }
        int held = 1;
        // Dashes are followed past the pattern's end into its start. The bound keeps a note within
        // one loop length when the pattern is longer than the loop.
        while (held < totalSteps && track.pattern[static_cast<std::size_t>((step + held) % patternLength)] == '-') {
            ++held;
        }
        // Copies just the tone part, so the changes below leave the track as written.
        SynthTone tone = track;
        // The gate scales the whole held span: "x--" at 0.125 s a step and gate 0.85 sounds for
        // about 0.319 s.
        tone.length = static_cast<float>(held * stepSeconds * std::clamp(track.gate, 0.05f, 1.0f));
        tone.gain = track.gain * (c == 'x' ? 0.6f : 1.0f);
        // A cutoff of 0 means no filter, so it stays off. Scaling both ends keeps the shape of the
        // sweep.
        if (bright && track.brightens && tone.lowpass > 0.0f) {
            tone.lowpass *= brightness;
            tone.lowpassEnd *= brightness;
        }
        const std::size_t start = static_cast<std::size_t>(step) * stepFrames;
        if (track.drum) {
            // Wrapping sends a tail past the end into the loop's start. A new seed per tone varies
            // noise hits yet repeats them exactly in the next render.
            tone.Render(samples, start, SampleRate, 1.0, true, seed++);
            continue;
        }
        static const std::vector<int> none;
        // Chords cycle when there are fewer than bars: with three chords, the fourth bar plays the
        // first again.
        const std::vector<int>& notes =
            chords.empty() ? none : chords[static_cast<std::size_t>((step / barSteps) % static_cast<int>(chords.size()))].notes;
        const int index = digit ? c - '0' : 0;
        // A chord track with no notes still plays the root once.
        const int count = track.chord ? static_cast<int>(std::max<std::size_t>(notes.size(), 1)) : 1;
        for (int k = 0; k < count; ++k) {
            const int semitone = ChordTone(notes, track.chord ? k : index);
            tone.frequency = static_cast<float>(MidiToHz(std::clamp(root + track.octave + semitone, 0, 127)));
            tone.Render(samples, start, SampleRate, 1.0, true, seed++);
        }
    }
}

std::shared_ptr<SoundClip> SynthLoop::Render(bool bright) const
{
    // The size doubles as the "already summed" mark. A loop has at least one frame, so an empty
    // buffer never matches.
    if (_shared.size() != LoopFrames()) {
        _shared.assign(LoopFrames(), 0.0f);
        std::uint32_t seed = 1;
        for (const SynthTrack& track : tracks) {
            if (Shared(track)) {
                RenderTrack(track, false, _shared, seed);
            }
        }
    }
    std::vector<float> samples = _shared;
    // Starts from a fixed number, so the result doesn't depend on whether the shared tracks were
    // summed in this call.
    std::uint32_t seed = 1000;
    for (const SynthTrack& track : tracks) {
        const bool plays = track.part == SynthPart::Both || track.part == (bright ? SynthPart::Bright : SynthPart::Normal);
        if (plays && !Shared(track)) {
            RenderTrack(track, bright, samples, seed);
        }
    }
    AddEcho(samples, static_cast<std::size_t>(std::clamp(echoSteps, 0, TotalSteps())) * StepFrames(), echoFeedback, echoLevel);
    // Comes after the echo so that the echo counts towards the loudness; the window is the whole
    // loop.
    Loudness::Normalise(samples, samples.size(), TargetRms, PeakLimit);
    return std::make_shared<SoundClip>(bright ? name + "Bright" : name, SampleRate, 1, std::move(samples));
}

std::shared_ptr<SoundClip> SynthLoop::Clip(bool bright) const
{
    auto& clip = _clips[bright ? 1 : 0];
    if (!clip) {
        clip = Render(bright);
        if (_clips[0] && _clips[1]) {
            // Frees the sum once both clips exist. A later direct Render builds it again.
            _shared = {};
        }
    }
    return clip;
}

} // namespace Engine
