#pragma once

#include "engine/math/Vec3.h"
#include "flow/PlayerType.h"

#include <optional>

namespace Game {

/// One bonus platform as a racer's bonus walk sees it.
struct BonusPlatform {
    /// Its index on the racer's lane.
    int ID = 0;
    /// World position of the platform.
    Engine::Vec3 position;
    float Mult = 1.0f;
};

/// What the bonus walk needs from the level's bonus section: the racer's lane of platforms and their
/// effects. The racer speaks to the track's bonus section through it, and tests stand in for it.
class IBonusPlatforms {
public:
    virtual ~IBonusPlatforms() = default;
    /// Platform `index` of the lane of `playerType`; none beyond the highest reachable one.
    virtual std::optional<BonusPlatform> GetBonusPointPosition(int index, PlayerType playerType) = 0;
    virtual void PlayAnimation(int index, PlayerType playerType) = 0;
    virtual void PlayStepEffect(int index, PlayerType playerType) = 0;
    virtual void SetLastPoint(int index, PlayerType playerType) = 0;
};

} // namespace Game
