#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// What a spawn point of a level part places, one set on each lane.
enum class GeneratedObjectType : std::int32_t {
    Wall = 0,
    Puddle = 1,
    GemsSingleRow = 2,
    GemsGrid = 3,
    None = 4,
    Gem = 5,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::GeneratedObjectType, Wall, Puddle, GemsSingleRow, GemsGrid, None, Gem)
