/*
 * Reads a part's fields from content and hands its spawn points to the level that lays it.
 */
#include "track/LevelPart.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "track/ObstaclesSpawnPoint.h"

namespace Game {

void LevelPart::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    // Level reads _complexity, _unlockLevel and _retireLevel by these names from the raw template,
    // so a rename must be made there too.
    v.Field("_complexity", _complexity);
    v.Field("_unlockLevel", _unlockLevel);
    v.Field("_retireLevel", _retireLevel, Engine::FieldLimit{0, 1000000});
    v.Field("A_PointTr", _aPoint);
    v.Field("B_PointTr", _bPoint);
    v.Field("C_PointTr", _cPoint);
    v.Field("D_PointTr", _dPoint);
    v.Field("ObstaclesSpawnPoints", _spawnPoints);
}

std::vector<ObstaclesSpawnPoint*> LevelPart::ObstaclesSpawnPoints() const
{
    // The handles are resolved anew on each call, so use the raw pointers at once rather than keep
    // them.
    std::vector<ObstaclesSpawnPoint*> points;
    points.reserve(_spawnPoints.size());
    for (const auto& point : _spawnPoints) {
        if (ObstaclesSpawnPoint* p = point.Get()) {
            points.push_back(p);
        }
    }
    return points;
}

} // namespace Game
