#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// How hard a level part is. The value is also the lowest stored level number that may use it.
enum class Complexity : std::int32_t {
    Easy = 0,
    Medium = 3,
    Hard = 6,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::Complexity, Easy, Medium, Hard)
