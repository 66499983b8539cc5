/*
 * Looks up the racer through the ring on each call, so a pooled ring given to the other racer
 * needs no update here.
 */
#include "spirel/SpirelRingCollider.h"

#include "engine/content/FieldVisitor.h"
#include "spirel/SpirelRing.h"

namespace Game {

PlayerType SpirelRingCollider::SpirelParentType() const
{
    const SpirelRing* ring = _spirelRing.Get();
    return ring ? ring->ParentType() : PlayerType::Player;
}

void SpirelRingCollider::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_spirelRing", _spirelRing);
}

} // namespace Game
