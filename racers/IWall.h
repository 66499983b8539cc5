#pragma once

namespace Game {

/// Marks an object as a wall to the bot's planner, beside the track's Wall: a step aimed at one is
/// searched from the shortest step upward. For walls that are not the track's (test tracks).
class IWall {
public:
    virtual ~IWall() = default;
};

} // namespace Game
