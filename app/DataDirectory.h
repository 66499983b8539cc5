#pragma once

#include <filesystem>
#include <string>

namespace App {

/// The directory that holds progress, events and the log: the flag's value, else $SPIREL_DATA_DIR,
/// else $XDG_DATA_HOME/spirel, else ~/.local/share/spirel. Created if missing; throws
/// std::runtime_error naming the directory when it cannot be created or written.
std::filesystem::path ResolveDataDirectory(const std::string& flagValue);

} // namespace App
