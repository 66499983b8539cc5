#pragma once

#include "track/CollectedItem.h"

namespace Game {

/// A puddle: slows the touching racer's flips for a while.
class Puddle : public CollectedItem {
protected:
    void PickCurrent(Engine::Collider& other) override;
};

} // namespace Game
