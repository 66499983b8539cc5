#pragma once

namespace Game {

/// Marks an object as a wall to the bot's planner (as does the track's component registered as
/// "Game.Wall"): a step aimed at one is searched from the shortest step upward.
class IWall {
public:
    virtual ~IWall() = default;
};

} // namespace Game
