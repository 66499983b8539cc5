#pragma once

#include "app/Options.h"

namespace App {

/// Runs the game as the options say and returns the process exit code.
int Run(const Options& options);

/// Registers every component and settings type of the platform, the framework and the game, so content
/// can name them. Safe to call more than once.
void RegisterAllTypes();

} // namespace App
