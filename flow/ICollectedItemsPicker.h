#pragma once

#include "flow/CollectedItemType.h"
#include "flow/CollectedItemsReceiver.h"
#include "flow/PlayerType.h"

namespace Game {

/// Receives the gems and puddles a racer picks up.
class ICollectedItemsPicker {
public:
    virtual ~ICollectedItemsPicker() = default;
    /// Whose pickups this picker takes.
    virtual CollectedItemsReceiver GetCollectedItemsReceiver() const = 0;
    virtual void PickItem(CollectedItemType itemType) = 0;
    virtual void UpdateSubscribers(CollectedItemType itemType, PlayerType playerType) = 0;
};

} // namespace Game
