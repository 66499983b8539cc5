#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Parses the bytes as a saved JSON record; text that parses must write back to text that parses to
/// the same value. JsonError is the expected answer to bad bytes. Returns the fault's text, "" when sound.
std::string ParseJsonText(const std::uint8_t* data, std::size_t size);

} // namespace Fuzz
