/*
 * Detects rings crossing the finish and hands each crossing to the ring itself, and also plays or
 * stops the win effects.
 */
#include "track/Finish.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "spirel/SpirelRing.h"

namespace Game {

void Finish::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_particleSystems", _particleSystems);
}

void Finish::ResetComponent()
{
    for (const auto& handle : _particleSystems) {
        if (Engine::ParticleEffect* effect = handle.Get()) {
            effect->Stop(true);
        }
    }
}

void Finish::ShowWinEffects()
{
    for (const auto& handle : _particleSystems) {
        if (Engine::ParticleEffect* effect = handle.Get()) {
            effect->Play();
        }
    }
}

void Finish::OnTriggerEnter(Engine::Collider& other)
{
    // Looks up through the parents, so a collider on a child of the ring counts too. No record is
    // kept of who has passed: each entry calls CallFinish.
    if (SpirelRing* ring = other.GetSceneObject().GetComponentInParent<SpirelRing>()) {
        ring->CallFinish(GetSceneObject());
    }
}

} // namespace Game
