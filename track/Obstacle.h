#pragma once

#include "engine/scene/Component.h"
#include "track/ObstacleType.h"

namespace Game {

class SpirelRing;

/// Something on the track that reacts to what touches it; the base reacts to nothing.
class Obstacle : public Engine::Component {
public:
    Game::ObstacleType ObstacleType() const { return _obstacleType; }

    virtual void HandleCollision(const Engine::Collision& collision) {}
    virtual void HandleTrigger(Engine::Collider& other) {}

    /// Content field: _obstacleType.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override { HandleCollision(collision); }
    void OnTriggerEnter(Engine::Collider& other) override { HandleTrigger(other); }

    /// The ring behind a collider: on its object or its nearest ancestor that has one.
    static SpirelRing* FindRing(const Engine::Collider* collider);

private:
    Game::ObstacleType _obstacleType = Game::ObstacleType::None;
};

} // namespace Game
