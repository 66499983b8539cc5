/*
 * Turns float samples into a 16-bit PCM WAV file. The 44-byte header and the samples are appended
 * to one buffer in memory, which then goes to disk in a single call. Input the header cannot
 * describe is refused before that call, and a refusal or a failed write comes back as false with
 * its reason.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/WholeFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Engine {
namespace {

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, so the bytes are little-endian on any host: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

bool WriteWav(const std::filesystem::path& path, int rate, int channels, std::span<const float> samples,
              std::string* whyNot)
{
    const auto fail = [&](std::string reason) {
        if (whyNot) {
            *whyNot = std::move(reason);
        }
        return false;
    };
    // The channel count is tested before the modulo, which would otherwise divide by zero.
    if (rate < 1 || channels < 1 || samples.size() % static_cast<std::size_t>(channels) != 0) {
        return fail("the sound's rate, channels and samples do not fit together");
    }
    constexpr std::size_t headerBytes = 44;
    const std::size_t dataBytes = samples.size() * 2;
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - headerBytes) {
        return fail("the sound is too long for a WAV file (4 GiB)");
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(headerBytes + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: two samples give 36 + 4 = 40.
    PutU32(bytes, static_cast<std::uint32_t>(headerBytes - 8 + dataBytes));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1); // PCM
    PutU16(bytes, static_cast<std::uint32_t>(channels));
    PutU32(bytes, static_cast<std::uint32_t>(rate));
    PutU32(bytes, static_cast<std::uint32_t>(rate * channels * 2));
    PutU16(bytes, static_cast<std::uint32_t>(channels * 2));
    PutU16(bytes, 16);
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (const float sample : samples) {
        // NaN and infinity become silence, as rounding them to an integer gives no usable value.
        const float held = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        // Full scale is 32767 both ways, since +32768 would not fit: -1.0 gives -32767.
        const auto value = static_cast<std::int16_t>(std::lround(held * 32767.0f));
        PutU16(bytes, static_cast<std::uint16_t>(value));
    }

    if (std::string failure = WriteWholeFile(path, bytes); !failure.empty()) {
        return fail(std::move(failure));
    }
    return true;
}

} // namespace Engine
