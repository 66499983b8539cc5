#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Projector;
}

namespace Game {

class PlayerBase;

/// A soft blob shadow under a racer's Spirel: each frame it stands its object's projector (a "blob"
/// picture cast straight down) over the ground between the standing end and the flipping end, and
/// stretches it along the track to cover both, so the player sees where the spring is over the stairs
/// however high it arcs.
class SpirelShadow : public Engine::Component {
public:
    /// Content fields: _racer, _height (metres above the standing end the projector casts from), _halfWidth
    /// (metres either side of the lane), _margin (metres added beyond each end).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Handle<PlayerBase> _racer;
    float _height = 4.0f;
    float _halfWidth = 0.45f;
    float _margin = 0.35f;
    Engine::Projector* _projector = nullptr;
};

} // namespace Game
