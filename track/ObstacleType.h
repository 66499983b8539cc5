#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// Labels an obstacle in the editor; nothing behaves differently by it.
enum class ObstacleType : std::int32_t {
    None = 0,
    Ground = 1,
    Wall = 2,
    Puddle = 3,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::ObstacleType, None, Ground, Wall, Puddle)
