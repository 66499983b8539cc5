/*
 * Runs the base pickup first, then slows the ring the touching collider belongs to, if any.
 */
#include "track/Puddle.h"

#include "engine/physics/Collider.h"
#include "spirel/SpirelRing.h"

namespace Game {

void Puddle::PickCurrent(Engine::Collider& other)
{
    CollectedItem::PickCurrent(other);
    if (SpirelRing* ring = other.GetSceneObject().GetComponentInParent<SpirelRing>()) {
        ring->CallSlowDown();
    }
}

} // namespace Game
