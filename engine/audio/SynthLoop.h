#pragma once

#include "engine/audio/SynthTone.h"
#include "engine/content/SettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SoundClip;

/// Which rendering of a loop a track plays in.
enum class SynthPart : std::int32_t { Both, Normal, Bright };

/// The notes of one chord, in semitones above the loop's root.
struct SynthChord {
    std::vector<int> notes;

    void Fields(FieldVisitor& v);
};

/// One instrument of a loop: its tone and a pattern with one character per step. "." rests, "-" holds
/// the note before, a digit plays that tone of the bar's chord (past the chord's last tone it goes on
/// an octave up), "x" and "X" play the chord's root, softly and accented. A chord track plays every
/// tone of the chord at once; a drum track plays its tone's own frequency. The pattern repeats.
struct SynthTrack : SynthTone {
    std::string pattern;
    /// Semitones added to the loop's root (-12: an octave down).
    int octave = 0;
    bool chord = false;
    bool drum = false;
    SynthPart part = SynthPart::Both;
    /// Part of a step's length a note sounds before its release, 0..1.
    float gate = 0.85f;
    /// The bright rendering opens this track's filter by the loop's brightness.
    bool brightens = false;

    void Fields(FieldVisitor& v);
};

/// A music loop described as data and synthesised when first asked for (content/audio/<Name>.json, type
/// Engine.SynthLoop): a tempo, a row of chords, one per bar, and instrument tracks. The loop is a whole
/// number of steps long to the sample, and the tails of its last notes and echoes ring on into its start,
/// so it repeats without a seam. Its bright rendering adds the Bright tracks, opens the filters of the
/// tracks that brighten by `brightness` and drops the Normal tracks; both are normalised to one music
/// loudness. The tracks both renderings share are synthesised once for the two.
class SynthLoop : public SettingsAsset {
public:
    static constexpr int SampleRate = 48000;
    /// RMS and peak of the music, below the effects so these stand out over it.
    static constexpr float TargetRms = 0.05f;
    static constexpr float PeakLimit = 0.24f;

    std::string name = "Loop";
    float bpm = 120.0f;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 4;
    /// MIDI note of the key's root (57 is A3).
    int root = 57;
    std::vector<SynthChord> chords;
    std::vector<SynthTrack> tracks;
    /// An echo every `echoSteps` steps, each `echoFeedback` as loud as the one before, mixed at
    /// `echoLevel`; 0 steps: none.
    int echoSteps = 0;
    float echoFeedback = 0.3f;
    float echoLevel = 0.3f;
    float brightness = 2.0f;

    /// Past these a loop is held: at the slowest tempo it stays a few minutes long.
    static constexpr int MostBars = 16;
    static constexpr int MostBeatsPerBar = 8;
    static constexpr int MostStepsPerBeat = 8;

    /// Steps in the whole loop.
    int TotalSteps() const;
    /// Frames of one step and of the whole loop at SampleRate.
    std::size_t StepFrames() const;
    std::size_t LoopFrames() const;
    /// The plain or the bright rendering; made on first use and kept.
    std::shared_ptr<SoundClip> Clip(bool bright = false) const;
    std::shared_ptr<SoundClip> Render(bool bright) const;

    void Fields(FieldVisitor& v) override;

private:
    /// Adds the notes of `track` into `samples`.
    void RenderTrack(const SynthTrack& track, bool bright, std::vector<float>& samples, std::uint32_t& seed) const;
    /// Whether a track sounds the same in both renderings.
    static bool Shared(const SynthTrack& track) { return track.part == SynthPart::Both && !track.brightens; }

    mutable std::shared_ptr<SoundClip> _clips[2];
    /// The shared tracks, summed, until both renderings are made.
    mutable std::vector<float> _shared;
};

} // namespace Engine

SPIREL_ENUM_NAMES(Engine::SynthPart, Both, Normal, Bright)
