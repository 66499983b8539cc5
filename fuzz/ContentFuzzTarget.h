#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

/// Writes the bytes as one content file and loads it the way the game and the content check do: as a
/// scene (built on trial, references resolved), as an object template and as a settings asset. The
/// rest of the real content sits beside it, so references into it resolve. A ContentError is the
/// expected answer to bad bytes; anything else thrown comes back as the fault's text ("" when sound).
std::string LoadContentFile(const std::uint8_t* data, std::size_t size);

} // namespace Fuzz
