#pragma once

#include "app/FrameMoment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

/// What the command line asked for.
struct Options {
    bool headless = false;
    /// Frames to run headless; none: the demo's own length.
    std::optional<int> frames;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    std::string contentDir;
    bool checkContent = false;
    /// Debug shapes, collider outlines and projector frustums drawn over the rendered frame.
    bool debugDraw = false;
    /// Where --screenshot writes one offscreen frame; empty: no screenshot.
    std::string screenshot;
    /// Which frame the screenshot shows (a number, or frames after a moment); none: the screenshot's
    /// own default.
    std::optional<FrameMoment> frame;
    /// A scene to start in instead of booting the game (a test scene such as "SpirelTest"); empty: boot.
    std::string scene;
    /// The autopilot plays through the screens with the scripted pointer.
    bool autoplay = false;
    /// Races the headless autopilot plays before it stops; none: one, or as many as --frames allow.
    std::optional<int> races;
    /// How well the autopilot plays, 0 (a beginner) to 1 (sharp).
    float skill = 0.75f;
    /// Stored level (levels won) to set before the game boots, so a run can start anywhere; none: keep it.
    std::optional<int> level;
    /// Where a headless or screenshot run writes its mix as a WAV file; empty: no mix is kept.
    std::string audioOut;
    /// Frame at which the pause key is pressed, as a player would (to look at or capture the pause screen).
    std::optional<FrameMoment> pauseAt;
    /// Frame at which the settings screen opens (to look at or capture it).
    std::optional<FrameMoment> settingsAt;
};

/// Parses the command line. On --help or a bad value returns nothing and sets `exitCode` (0 for help,
/// non-zero for an error, whose message has been printed).
std::optional<Options> ParseOptions(int argc, const char* const* argv, int& exitCode);

} // namespace App
