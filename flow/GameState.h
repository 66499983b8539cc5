#pragma once

#include <cstdint>

namespace Game {

/// The state of the game scene's state machine.
enum class GameState : std::int32_t {
    /// Between races: the coming level's track is laid out and the main menu shows.
    MainMenu = 0,
    /// The race runs.
    Gameplay = 1,
    /// Nothing enters it; entering it only stores the state.
    Pause = 2,
    Lose = 3,
    Win = 4,
    /// The human racer crossed the finish line and walks across the bonus section.
    BonusSection = 5,
};

} // namespace Game
