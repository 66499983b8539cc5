#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/IResettable.h"

#include <vector>

namespace Engine {
class ParticleEffect;
}

namespace Game {

/// The finish trigger: a ring entering it starts its racer's bonus walk.
class Finish : public Engine::Component, public IResettable {
public:
    /// Stops the win effects and clears their particles.
    void ResetComponent() override;
    /// Plays every win effect; for editor-bound events.
    void ShowWinEffects();

    /// Content field: _particleSystems.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::vector<Engine::Handle<Engine::ParticleEffect>> _particleSystems;
};

} // namespace Game
