#pragma once

#include "flow/PlayerType.h"

namespace Game {

/// Told that the level was won; called on the Win entry.
class IWinChecker {
public:
    virtual ~IWinChecker() = default;
    virtual void TriggerWin(PlayerType playerType) = 0;
};

} // namespace Game
