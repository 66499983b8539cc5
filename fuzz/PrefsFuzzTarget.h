#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Writes the bytes as prefs.sqlite3 in a fresh folder, opens it as the game does, reads every key it
/// holds (and the game's own keys) through every slot, writes a value and reads it back, then reopens
/// the file and checks the write survived. Returns the fault's text, "" when the store behaved.
std::string OpenPrefsFile(const std::uint8_t* data, std::size_t size);

} // namespace Fuzz
