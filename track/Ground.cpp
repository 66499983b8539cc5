/*
 * Turns a ring's contact with this object into the ring's death, judged by this object's own layer
 * rather than the ring's.
 */
#include "track/Ground.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collision.h"
#include "spirel/SpirelRing.h"

namespace Game {

void Ground::Fields(Engine::FieldVisitor& v)
{
    Obstacle::Fields(v);
    v.Field("_layer", _layer);
}

void Ground::HandleCollision(const Engine::Collision& collision)
{
    SpirelRing* ring = FindRing(collision.collider);
    if (ring && GetSceneObject().Layer() == _layer) {
        ring->CallDeath(GetSceneObject());
    }
}

} // namespace Game
