#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// A label of a scenery chunk; nothing behaves differently by it.
enum class EnvironmentType : std::int32_t {
    Type1 = 0,
    Type2 = 1,
    Type3 = 2,
    Type4 = 3,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::EnvironmentType, Type1, Type2, Type3, Type4)
