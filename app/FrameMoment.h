#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

/// A frame of a run named on the command line: a frame number ("600"), or a number of frames after a
/// moment of the game first came ("break+20": twenty frames after the respawn countdown first shows),
/// so a capture stays on its moment whatever the track's length.
struct FrameMoment {
    /// Empty for a plain frame number.
    std::string moment;
    /// The frame number, or the frames after the moment (0: the moment's own frame).
    int frames = 0;

    /// The moments there are: menu, race, break, bonus, win, lose, pause, settings.
    static const std::vector<std::string_view>& Moments();
    /// Parsed from "N" or "MOMENT+N" (or "MOMENT", N = 0); nothing, with the reason in `error`, for
    /// anything else.
    static std::optional<FrameMoment> Parse(std::string_view text, std::string& error);
    /// As it was written: "N" or "MOMENT+N".
    std::string Describe() const;
    /// Whether the moment is a screen that waits for a tap (menu, win, lose, pause, settings), which the
    /// autopilot would tap away.
    bool IsWaitingScreen() const;
};

} // namespace App
