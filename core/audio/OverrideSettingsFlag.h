#pragma once

#include <cstdint>

namespace Nimbra {

/// Group settings a stream ignores; a set bit means the stream does not follow that setting of its
/// group. The global settings always apply.
enum class OverrideSettingsFlag : std::uint8_t {
    None = 0,
    Volume = 1,
    Mute = 2,
    Pause = 4,
};

constexpr OverrideSettingsFlag operator|(OverrideSettingsFlag a, OverrideSettingsFlag b)
{
    return static_cast<OverrideSettingsFlag>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr OverrideSettingsFlag operator&(OverrideSettingsFlag a, OverrideSettingsFlag b)
{
    return static_cast<OverrideSettingsFlag>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}

/// True when every bit of `flag` is set in `flags`.
constexpr bool HasFlag(OverrideSettingsFlag flags, OverrideSettingsFlag flag) { return (flags & flag) == flag; }

} // namespace Nimbra
