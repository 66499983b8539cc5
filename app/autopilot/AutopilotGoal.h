#pragma once

namespace App {

/// What the autopilot plays for.
enum class AutopilotGoal {
    /// To win: land clear of walls and water, take gems within reach, stretch the step when it is safe.
    Win,
    /// To break the Spirel: aim the marker at walls and water (how a test loses a race on purpose).
    Crash,
};

} // namespace App
