#pragma once

#include <cstdint>

namespace Game {

/// What a Spirel is doing, as its racer sees it. The label alone changes nothing: the controller's
/// operations decide whether the rings are laid or lie under physics.
enum class SpirelState : std::int32_t {
    /// Standing; no step in progress.
    Fixed = 0,
    /// Stepping down the track.
    Moving = 1,
    /// Broken by a wall or the deadly ground; the rings have collapsed onto their joints.
    Destroyed = 2,
};

} // namespace Game
