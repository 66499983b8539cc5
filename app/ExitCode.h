#pragma once

namespace App {

/// The process exit codes, the same in every mode.
inline constexpr int ContentErrorExitCode = 1; ///< the content is broken: a file, a field, the boot chain
inline constexpr int FailureExitCode = 2;      ///< anything else: a folder, a device, a write
inline constexpr int StuckExitCode = 3;        ///< the autopilot's race did not end

} // namespace App
