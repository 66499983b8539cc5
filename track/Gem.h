#pragma once

#include "engine/math/Vec3.h"
#include "track/CollectedItem.h"

namespace Engine {
class ParticleEffect;
class SceneObject;
} // namespace Engine

namespace Game {

/// A gem: raises the racer's maximum step and fills the bonus bar. Bobs and spins until picked; every
/// gem bobs in step with the others, since the bob follows the scaled time since start.
class Gem : public CollectedItem {
public:
    Gem();

    void ResetComponent() override;

    /// Content fields: _particleSystem, _deactivatableObj, _animPosDelta, _animPosSpeed, _animRotSpeed.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void PickCurrent(Engine::Collider& other) override;

private:
    Engine::Handle<Engine::ParticleEffect> _particleSystem;
    Engine::Handle<Engine::SceneObject> _deactivatableObj;
    float _animPosDelta = 1.0f;
    float _animPosSpeed = 10.0f;
    float _animRotSpeed = 60.0f;
    Engine::Vec3 _animationPosition1;
    Engine::Vec3 _animationPosition2;
};

} // namespace Game
