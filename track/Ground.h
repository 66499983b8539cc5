#pragma once

#include "track/Obstacle.h"

namespace Game {

/// Ground that kills a ring on a solid contact, but only while its object is on the deadly layer: a
/// ground platform parks it on a safe layer until it is first touched.
class Ground : public Obstacle {
public:
    int Layer() const { return _layer; }

    void HandleCollision(const Engine::Collision& collision) override;

    /// Content fields: _obstacleType, _layer.
    void Fields(Engine::FieldVisitor& v) override;

private:
    int _layer = 14;
};

} // namespace Game
