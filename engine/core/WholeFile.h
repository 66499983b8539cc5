#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Engine {

/// Writes `bytes` as the whole of the file at `path` (made or truncated), every write and the close
/// checked: a full disk, a file-size limit or a device that takes nothing is a failure, never a short
/// file reported as written. Returns "" when all of it is on disk, else why not; a regular file left
/// part-written is removed again.
std::string WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace Engine
