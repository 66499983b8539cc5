/*
 * Maps each preference key to its store name through a switch, so renaming a string here would
 * leave values saved under the old one unread.
 */
#include "core/data/PrefsKey.h"

namespace Nimbra {

std::string ToString(PrefsKey key)
{
    switch (key) {
    case PrefsKey::MasterVolume_d_float:
        return "MasterVolume_d_float";
    case PrefsKey::MusicVolume_d_float:
        return "MusicVolume_d_float";
    case PrefsKey::Level_d_int:
        return "Level_d_int";
    case PrefsKey::PlayerCoins_d_float:
        return "PlayerCoins_d_float";
    case PrefsKey::Theme_d_int:
        return "Theme_d_int";
    case PrefsKey::LevelCount_d_int:
        return "LevelCount_d_int";
    case PrefsKey::Haptics_d_int:
        return "Haptics_d_int";
    }
    // Reached only by a number cast to the enum: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(key));
}

} // namespace Nimbra
