#pragma once

#include <cstdint>

namespace Game {

/// What a racer picked up on the track.
enum class CollectedItemType : std::int32_t {
    Gem = 0,
    Puddle = 1,
};

} // namespace Game
