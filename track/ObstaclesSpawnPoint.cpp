/*
 * Loads a spawn point's candidate list and draws one entry from it, each position being equally
 * likely.
 */
#include "track/ObstaclesSpawnPoint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"

namespace Game {

void ObstaclesSpawnPoint::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_generatedObjectType", _generatedObjectType);
}

Game::GeneratedObjectType ObstaclesSpawnPoint::GeneratedObjectType() const
{
    // Without this, an empty list would be indexed below.
    if (_generatedObjectType.empty()) {
        return Game::GeneratedObjectType::None;
    }
    return _generatedObjectType[Engine::Random::Range(0, static_cast<int>(_generatedObjectType.size()))];
}

} // namespace Game
