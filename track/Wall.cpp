/*
 * Solid and trigger contacts end alike: FindRing looks for a ring from the collider, and CallDeath
 * is given this wall's object.
 */
#include "track/Wall.h"

#include "engine/physics/Collision.h"
#include "spirel/SpirelRing.h"

namespace Game {

void Wall::HandleCollision(const Engine::Collision& collision)
{
    if (SpirelRing* ring = FindRing(collision.collider)) {
        ring->CallDeath(GetSceneObject());
    }
}

void Wall::HandleTrigger(Engine::Collider& other)
{
    if (SpirelRing* ring = FindRing(&other)) {
        ring->CallDeath(GetSceneObject());
    }
}

} // namespace Game
