#pragma once

#include "app/Options.h"

namespace App {

/// `--headless --autoplay`: boots the game and lets the autopilot play --races races in a row through
/// the real screens, printing one JSON line per race and a summary line. A race that runs longer than
/// RaceBoundSeconds of game time, or a screen that no race follows within ScreenBoundSeconds, is
/// reported as stuck and ends the run with exit code 3.
int RunAutoplay(const Options& options);

/// The same run told for a person: one plain sentence per race ("Race 1, level 1: you won in 48.2 s,
/// no breaks, +20 coins") and one if it got stuck, instead of JSON lines and a summary.
int RunAutoplayPlain(const Options& options);

/// Simulated seconds.
inline constexpr double RaceBoundSeconds = 300.0;
inline constexpr double ScreenBoundSeconds = 60.0;

} // namespace App
