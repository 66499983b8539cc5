#pragma once

#include "flow/PlayerType.h"

namespace Game {

/// Told that the level was lost; called on the Lose entry.
class IFailChecker {
public:
    virtual ~IFailChecker() = default;
    virtual void TriggerFail(PlayerType playerType) = 0;
};

} // namespace Game
