#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace Engine {

/// Writes interleaved float samples as a 16-bit PCM WAV file (clamped to [-1, 1], rounded). False when
/// the file cannot be written whole: then `whyNot`, if given, says why, and no part-written file is left.
bool WriteWav(const std::filesystem::path& path, int rate, int channels, std::span<const float> samples,
              std::string* whyNot = nullptr);

} // namespace Engine
