#pragma once

#include "track/Obstacle.h"

namespace Game {

/// Breaks any ring that touches it, solid or trigger.
class Wall : public Obstacle {
public:
    void HandleCollision(const Engine::Collision& collision) override;
    void HandleTrigger(Engine::Collider& other) override;
};

} // namespace Game
