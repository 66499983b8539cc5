#pragma once

#include <cstdint>

namespace Game {

/// Which racer.
enum class PlayerType : std::int32_t {
    Player = 0,
    Bot = 1,
};

} // namespace Game
