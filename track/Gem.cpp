/*
 * Adds motion and pickup effects to a collected item. Start fixes the two ends of the bob, Update
 * moves between them while the collider is on, and PickCurrent hides the body until ResetComponent
 * shows it again.
 */
#include "track/Gem.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

namespace Game {

Gem::Gem() = default;

void Gem::Fields(Engine::FieldVisitor& v)
{
    CollectedItem::Fields(v);
    v.Field("_particleSystem", _particleSystem);
    v.Field("_deactivatableObj", _deactivatableObj);
    v.Field("_animPosDelta", _animPosDelta);
    v.Field("_animPosSpeed", _animPosSpeed);
    v.Field("_animRotSpeed", _animRotSpeed);
}

void Gem::ResetComponent()
{
    CollectedItem::ResetComponent();
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Stop();
    }
    if (Engine::SceneObject* body = _deactivatableObj.Get()) {
        body->SetActive(true);
    }
}

void Gem::Start()
{
    // The gem was moved to its spot in the frame it left the pool, so the bob centres on that spot.
    const Engine::Vec3 local = GetTransform().LocalPosition();
    // The first position is the top of the bob and the second the bottom, so the full travel is
    // twice _animPosDelta.
    _animationPosition1 = local + Engine::Vec3{0.0f, _animPosDelta, 0.0f};
    _animationPosition2 = local - Engine::Vec3{0.0f, _animPosDelta, 0.0f};
}

void Gem::Update()
{
    const Engine::Collider* collider = CurrentCollider();
    if (!collider || !collider->Enabled()) {
        return;
    }
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() *
                       Engine::Quat::AngleAxis(_animRotSpeed * Engine::Time::DeltaTime(), Engine::Vec3::Up));
    // Maps the sine from -1..1 to 0..1: a sine of 0 gives 0.5, the gem's own spot, and 1 gives the
    // bottom. The clamp keeps rounding from overshooting either end.
    const float u = std::clamp(
        (static_cast<float>(std::sin(_animPosSpeed * Engine::Time::TimeSinceStart())) + 1.0f) * 0.5f, 0.0f, 1.0f);
    t.SetLocalPosition(_animationPosition1 + (_animationPosition2 - _animationPosition1) * u);
}

void Gem::PickCurrent(Engine::Collider& other)
{
    // The base call comes first, so the pickers have heard of the pickup before the body
    // disappears.
    CollectedItem::PickCurrent(other);
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Play();
    }
    if (Engine::SceneObject* body = _deactivatableObj.Get()) {
        body->SetActive(false);
    }
}

} // namespace Game
