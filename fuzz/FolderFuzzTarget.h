#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Makes a whole content folder from the shipped content with one file changed as the bytes say, then
/// runs the real game on it: `--check-content` (which plays a seeded race), and when that passes, a
/// headless autopilot race of its own. The bytes are a first line naming the file (a shipped file's
/// path; any other text picks one by its hash) and the file's new text after it. A first line that
/// starts with '-' removes the file instead, with '@' makes it a link that loops.
///
/// Sound answers: the check fails with exit code 1 and "error: " lines, or passes and the race then
/// runs to its end. A crash, a sanitizer's report, a hang, any other exit code, or a race that does not
/// start or end after a passed check comes back as the fault's text ("" when sound).
std::string PlayContentFolder(const std::uint8_t* data, std::size_t size);

} // namespace Fuzz
