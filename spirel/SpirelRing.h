#pragma once

#include "engine/core/CacheAllocator.h"
#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/PlayerType.h"

#include <functional>
#include <vector>

namespace Engine {
class Collider;
class ConfigurableJoint;
class MeshCollider;
class ParticleEffect;
class Rigidbody;
} // namespace Engine

namespace Game {

class SpirelRing;

/// A ring's contact report: the object touched and the ring that touched it.
using SpirelRingCallback = std::function<void(Engine::SceneObject& other, SpirelRing& ring)>;
/// A report without arguments (a puddle slowed the Spirel).
using SpirelRingSignal = std::function<void()>;

/// One ring of a Spirel, on a pooled object of the ring template: a rigid body with a configurable
/// joint, a mesh collider (whose object carries the renderer), a landing trigger around the ring and a
/// particle effect. Laid rings are kinematic and only ring 0's landing trigger is ever live; a
/// collapsed ring is a dynamic body hanging on its joint from the previous ring. Contacts from the
/// track reach the racer through the callbacks given at Initialize.
class SpirelRing : public Engine::Component {
public:
    SpirelRing();
    ~SpirelRing() override;

    /// The ring's rigid body, or null when the template has none.
    Engine::Rigidbody* Body() const;
    /// Which racer the ring belongs to.
    PlayerType ParentType() const { return _parentType; }
    /// Trigger flag of the ring's mesh collider.
    bool IsTrigger() const;
    void SetIsTrigger(bool trigger);
    /// Enabled flag of the landing trigger.
    bool Moved() const;
    void SetMoved(bool moved);
    /// The racer's colour given at the last Initialize.
    Engine::Rgba Color() const { return _color; }
    /// The effect played at a restart and when the maximum step grows; null when the template has none.
    Engine::ParticleEffect* Effect() const;

    /// Readies a ring taken from the pool: kinematic, no gravity, on the rings layer, solid, landing
    /// trigger off, tinted, with the racer's callbacks. The joint keeps whatever state it had.
    void Initialize(Engine::Rgba color, PlayerType spirelParentType, SpirelRingCallback trigger,
                    SpirelRingCallback collision, SpirelRingCallback death, SpirelRingCallback finish,
                    SpirelRingSignal slowDown);
    /// Collapses the ring onto `body` (the previous ring's; null for ring 0): a dynamic body under
    /// gravity on layer 0, held by the joint's linear limit spring (none for ring 0).
    void ConnectTo(Engine::Rigidbody* body);
    /// Plays the ring's effect unless it is already playing.
    void PlayEffect();
    /// A wall or the deadly ground touched the ring. A collapsed ring (layer 0) ignores it.
    void CallDeath(Engine::SceneObject& other);
    /// The ring entered the finish.
    void CallFinish(Engine::SceneObject& other);
    /// The ring picked a puddle.
    void CallSlowDown();
    void ResetCallbacks();

    /// Content fields: _particleEffect, _joint, _body, _bodyCollider, _ringsLayer,
    /// _layersForTriggerDetection, _collider.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    bool IsLandingLayer(int layer) const;
    void TintRenderer();

    Engine::Handle<Engine::ParticleEffect> _particleEffect;
    Engine::Handle<Engine::ConfigurableJoint> _joint;
    Engine::Handle<Engine::Rigidbody> _body;
    Engine::Handle<Engine::MeshCollider> _bodyCollider;
    int _ringsLayer = 0;
    // From the block cache, like the ring itself: a respawn builds every ring again.
    std::vector<int, Engine::CacheAllocator<int>> _layersForTriggerDetection;
    Engine::Handle<Engine::Collider> _collider;
    float _jointSpring = 1000.0f;
    Engine::Rgba _color = Engine::Rgba::White;

    PlayerType _parentType = PlayerType::Player;
    SpirelRingCallback _onTrigger;
    SpirelRingCallback _onCollision;
    SpirelRingCallback _onDeath;
    SpirelRingCallback _onFinish;
    SpirelRingSignal _onSlowDown;
};

} // namespace Game
