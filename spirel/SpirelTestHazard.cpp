/*
 * Both contact callbacks end in one Kill, which looks upward from the touching collider for a
 * SpirelRing and reports this object to it as the cause; contacts without a ring do nothing.
 */
#include "spirel/SpirelTestHazard.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "spirel/SpirelRing.h"

namespace Game {

void SpirelTestHazard::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_killOnTrigger", _killOnTrigger);
}

void SpirelTestHazard::OnCollisionEnter(const Engine::Collision& collision) { Kill(collision.collider); }

void SpirelTestHazard::OnTriggerEnter(Engine::Collider& other)
{
    if (_killOnTrigger) {
        Kill(&other);
    }
}

void SpirelTestHazard::Kill(Engine::Collider* other)
{
    // OnCollisionEnter passes its pointer on untested, so null stops here.
    if (!other) {
        return;
    }
    if (SpirelRing* ring = other->GetSceneObject().GetComponentInParent<SpirelRing>()) {
        ring->CallDeath(GetSceneObject());
    }
}

} // namespace Game
