#pragma once

#include "app/Options.h"

namespace App {

/// --pause-at and --settings-at: at the frame asked for, presses the pause key (through the app events,
/// as the window would) or opens the settings screen, so those screens can be looked at and captured.
class ScreenCues {
public:
    explicit ScreenCues(const Options& options) : _pauseAt(options.pauseAt), _settingsAt(options.settingsAt) {}

    /// Before frame `frame` (from 1) runs, so frame F is the first to show the screen.
    void BeforeFrame(int frame) const;

private:
    std::optional<int> _pauseAt;
    std::optional<int> _settingsAt;
};

} // namespace App
