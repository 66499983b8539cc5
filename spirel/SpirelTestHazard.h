#pragma once

#include "engine/scene/Component.h"

namespace Game {

/// Breaks any laid Spirel ring that touches its object, as the track's walls and deadly ground do:
/// through the ring's CallDeath with this object. Deadly ground reacts to solid contacts only; a wall
/// also to triggers (`_killOnTrigger`). For test scenes that run without the track.
class SpirelTestHazard : public Engine::Component {
public:
    /// Content field: _killOnTrigger.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Kill(Engine::Collider* other);

    bool _killOnTrigger = true;
};

} // namespace Game
