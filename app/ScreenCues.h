#pragma once

#include "app/MomentClock.h"
#include "app/Options.h"

namespace App {

/// --pause-at and --settings-at: at the frame asked for (a number, or frames after a moment), presses
/// the pause key (through the app events, as the window would) or opens the settings screen, so those
/// screens can be looked at and captured.
class ScreenCues {
public:
    explicit ScreenCues(const Options& options) : _pauseAt(options.pauseAt), _settingsAt(options.settingsAt) {}

    /// Before frame `frame` (from 1) runs, so frame F is the first to show the screen; `clock` tells
    /// when the moments came.
    void BeforeFrame(int frame, const MomentClock& clock) const;

private:
    std::optional<FrameMoment> _pauseAt;
    std::optional<FrameMoment> _settingsAt;
};

} // namespace App
