#pragma once

namespace Game {

/// Follows both racers along the track.
class ILevelProgressTracker {
public:
    virtual ~ILevelProgressTracker() = default;
    /// Fractions of the track length, not clamped: below 0 before the start, above 1 past the finish.
    virtual void UpdateProgress(float player, float bot) = 0;
};

} // namespace Game
