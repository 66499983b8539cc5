#pragma once

#include <filesystem>
#include <string_view>

// The engine log. Every line goes to stderr and, once SetFile is called, to the run's log file.
// Lines are taken verbatim: braces are not format placeholders, so build the text first.
namespace Engine::Log {

enum class Level {
    /// Contact-by-contact detail for chasing one bug; neither the console nor the file shows it by default.
    Debug,
    Info,
    Warning,
    Error,
    Off, ///< Only meaningful as a threshold: SetConsoleLevel(Level::Off) silences the console.
};

/// Detail too frequent for the run's log ("9 false" for every ring contact).
void Debug(std::string_view text);
/// Routine progress worth seeing in a bug report ("Loaded track 'dunes' in 42 ms").
void Info(std::string_view text);
/// An info line for the log file only, for text the app has already printed to the terminal itself, so
/// the terminal shows it once.
void Record(std::string_view text);
/// Something recovered from, but probably wrong (missing optional asset, clamped setting).
void Warning(std::string_view text);
/// Something failed; the game carries on in a degraded way.
void Error(std::string_view text);
/// Logs text at level; Level::Off drops it.
void Write(Level level, std::string_view text);

/// Also writes every line to path (appended, rotated at 4 MiB keeping two older files, missing folders
/// created), replacing any
/// earlier file. An empty path stops file output. Returns false, keeping the previous file, if path cannot be opened.
bool SetFile(const std::filesystem::path& path);
/// Lowest level shown on the console (default Info). The file gets Info and above; captures get everything.
void SetConsoleLevel(Level minimum);

} // namespace Engine::Log
