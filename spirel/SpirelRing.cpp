/*
 * Keeps a ring in one of two physical setups: laid, where it is kinematic on the rings layer, or
 * collapsed, where it is a dynamic body on layer 0 hung from its joint. No member records which
 * one holds; the setup is read back from the components, the layer deciding whether a death counts
 * and the landing trigger's enabled flag whether a landing or collision does. Contacts that pass
 * go to the racer through callbacks stored by Initialize, and an empty callback drops the report.
 */
#include "spirel/SpirelRing.h"

#include "engine/content/FieldVisitor.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Game {

SpirelRing::SpirelRing() = default;
SpirelRing::~SpirelRing() = default;

Engine::Rigidbody* SpirelRing::Body() const { return _body.Get(); }

bool SpirelRing::IsTrigger() const
{
    const Engine::MeshCollider* collider = _bodyCollider.Get();
    return collider && collider->IsTrigger();
}

void SpirelRing::SetIsTrigger(bool trigger)
{
    if (Engine::MeshCollider* collider = _bodyCollider.Get()) {
        collider->SetIsTrigger(trigger);
    }
}

bool SpirelRing::Moved() const
{
    const Engine::Collider* collider = _collider.Get();
    return collider && collider->Enabled();
}

void SpirelRing::SetMoved(bool moved)
{
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(moved);
    }
}

void SpirelRing::Initialize(Engine::Rgba color, PlayerType spirelParentType, SpirelRingCallback trigger,
                            SpirelRingCallback collision, SpirelRingCallback death, SpirelRingCallback finish,
                            SpirelRingSignal slowDown)
{
    _parentType = spirelParentType;
    if (Engine::Rigidbody* body = _body.Get()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // Leaving layer 0 lets CallDeath report again. Content has to give a non-zero _ringsLayer,
        // because with 0 a laid ring would count as collapsed there.
        body->GetSceneObject().SetLayer(_ringsLayer);
    }
    SetIsTrigger(false);
    SetMoved(false);
    _color = color;
    TintRenderer();
    _onTrigger = std::move(trigger);
    _onCollision = std::move(collision);
    _onDeath = std::move(death);
    _onFinish = std::move(finish);
    _onSlowDown = std::move(slowDown);
}

void SpirelRing::TintRenderer()
{
    // Through the renderer's own block: the ring material stays shared between both racers.
    const Engine::MeshCollider* collider = _bodyCollider.Get();
    if (Engine::MeshRenderer* renderer = collider ? collider->GetComponent<Engine::MeshRenderer>() : nullptr) {
        renderer->SetColor("_Color", _color);
    }
}

Engine::ParticleEffect* SpirelRing::Effect() const { return _particleEffect.Get(); }

void SpirelRing::ConnectTo(Engine::Rigidbody* body)
{
    if (Engine::ConfigurableJoint* joint = _joint.Get()) {
        joint->SetConnectedBody(Engine::Handle<Engine::Rigidbody>(body));
        // Ring 0 has nothing to hang on: its limit goes hard, so the chain hangs from where it broke.
        joint->SetLinearLimitSpring(body ? _jointSpring : 0.0f, joint->LinearLimitDamper());
    }
    if (Engine::Rigidbody* own = _body.Get()) {
        own->SetIsKinematic(false);
        own->SetUseGravity(true);
    }
    SetIsTrigger(false);
    // Both contact handlers test Moved(), so a collapsed ring reports neither landings nor
    // collisions.
    SetMoved(false);
    if (Engine::Rigidbody* own = _body.Get()) {
        // Layer 0 is the mark CallDeath looks for, which keeps the fallen rings from reporting
        // further deaths.
        own->GetSceneObject().SetLayer(0);
    }
}

void SpirelRing::PlayEffect()
{
    Engine::ParticleEffect* effect = _particleEffect.Get();
    if (effect && !effect->IsPlaying()) {
        effect->Play();
    }
}

// A ring without a body has no layer to test, so its report goes out.
void SpirelRing::CallDeath(Engine::SceneObject& other)
{
    const Engine::Rigidbody* body = _body.Get();
    if (body && body->GetSceneObject().Layer() == 0) {
        return;
    }
    // A copy: the racer's answer may hand this ring new callbacks while the old one still runs.
    if (SpirelRingCallback onDeath = _onDeath) {
        onDeath(other, *this);
    }
}

void SpirelRing::CallFinish(Engine::SceneObject& other)
{
    if (SpirelRingCallback onFinish = _onFinish) {
        onFinish(other, *this);
    }
}

void SpirelRing::CallSlowDown()
{
    if (SpirelRingSignal onSlowDown = _onSlowDown) {
        onSlowDown();
    }
}

// A callback that is already running finishes from its local copy; later contacts find an empty
// function and do nothing.
void SpirelRing::ResetCallbacks()
{
    _onTrigger = nullptr;
    _onCollision = nullptr;
    _onDeath = nullptr;
    _onFinish = nullptr;
    _onSlowDown = nullptr;
}

// The mesh collider stays a trigger until the next Initialize or ConnectTo makes it solid again.
void SpirelRing::OnDisable()
{
    SetMoved(false);
    SetIsTrigger(true);
}

// An empty layer list matches nothing, so the ring would then never report a landing.
bool SpirelRing::IsLandingLayer(int layer) const
{
    return std::find(_layersForTriggerDetection.begin(), _layersForTriggerDetection.end(), layer) !=
           _layersForTriggerDetection.end();
}

void SpirelRing::OnTriggerEnter(Engine::Collider& other)
{
    if (!Moved() || !IsLandingLayer(other.GetSceneObject().Layer())) {
        return;
    }
    // Off before the report, so one landing reports once.
    SetMoved(false);
    // Because the switch-off came first, a callback that arms this ring again for the next step
    // keeps its setting.
    if (SpirelRingCallback onTrigger = _onTrigger) {
        onTrigger(other.GetSceneObject(), *this);
    }
}

// Unlike a landing, a collision is not filtered by layer and leaves the landing trigger on, so one
// ring may report several.
void SpirelRing::OnCollisionEnter(const Engine::Collision& collision)
{
    if (!collision.collider) {
        return;
    }
    Engine::SceneObject& other = collision.collider->GetSceneObject();
    const bool moved = Moved();
    // Logged ahead of the early return, so contacts of rings with the landing trigger off show up
    // as well.
    Engine::Log::Debug(std::to_string(other.Layer()) + " " + (moved ? "true" : "false"));
    if (!moved) {
        return;
    }
    if (SpirelRingCallback onCollision = _onCollision) {
        onCollision(other, *this);
    }
}

// The joint spring is not a content field, so ConnectTo works with the 1000 set in the class.
void SpirelRing::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_particleEffect", _particleEffect);
    v.Field("_joint", _joint);
    v.Field("_body", _body);
    v.Field("_bodyCollider", _bodyCollider);
    v.Field("_ringsLayer", _ringsLayer);
    v.Field("_layersForTriggerDetection", _layersForTriggerDetection);
    v.Field("_collider", _collider);
}

} // namespace Game
