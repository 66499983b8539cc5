#pragma once

#include <cstdint>

namespace Game {

/// Whose pickups an item picker takes.
enum class CollectedItemsReceiver : std::int32_t {
    None = 0,
    Player = 1,
    Bot = 2,
};

} // namespace Game
