#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// What a racer is doing.
enum class PlayerState : std::int32_t {
    /// Broken (or just laid out) and waiting for its restart.
    Standing = 0,
    /// Stepping under its own control.
    Moving = 1,
    /// Past the finish line: walking across its bonus platforms on its own.
    AutomaticMovement = 2,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::PlayerState, Standing, Moving, AutomaticMovement)
