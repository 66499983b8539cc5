/*
 * Reads the obstacle type from content and finds the ring that a touching collider belongs to.
 */
#include "track/Obstacle.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "spirel/SpirelRing.h"

namespace Game {

void Obstacle::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_obstacleType", _obstacleType);
}

SpirelRing* Obstacle::FindRing(const Engine::Collider* collider)
{
    // No collider gives null as well, so callers need to test only the result.
    return collider ? collider->GetSceneObject().GetComponentInParent<SpirelRing>() : nullptr;
}

} // namespace Game
