#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Nimbra {

/// The stored values. A member's name is its key in the preference store, and by the naming scheme
/// "<property>_<manager>_<type>" it also says which manager keeps it (a manager code starting with e or
/// E is the checksummed one, anything else the plain one) and which slot it lives in.
enum class PrefsKey : std::int32_t {
    MasterVolume_d_float = 0,
    MusicVolume_d_float = 1,
    Level_d_int = 2,
    PlayerCoins_d_float = 3,
    Theme_d_int = 4,
    LevelCount_d_int = 5,
    /// 1 while the player wants vibrations, 0 when switched off; on when never stored.
    Haptics_d_int = 6,
};

/// Every member, in ascending order of value.
inline constexpr std::array<PrefsKey, 7> AllPrefsKeys = {
    PrefsKey::MasterVolume_d_float, PrefsKey::MusicVolume_d_float, PrefsKey::Level_d_int,
    PrefsKey::PlayerCoins_d_float,  PrefsKey::Theme_d_int,         PrefsKey::LevelCount_d_int,
    PrefsKey::Haptics_d_int,
};

/// The member's name, which is its store key ("Level_d_int"). A value that names no member gives its
/// decimal number, so it still has a key of its own.
std::string ToString(PrefsKey key);

} // namespace Nimbra
