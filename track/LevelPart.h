#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "track/Complexity.h"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Game {

class ObstaclesSpawnPoint;

/// The root of a level part template: where the part joins its neighbours, how wide it is and where
/// its items go. Every reference points into the part itself, so it moves with it.
class LevelPart : public Engine::Component {
public:
    Game::Complexity Complexity() const { return _complexity; }
    /// The lowest stored level that may use the part: its complexity's, or later when the content says so.
    int UnlockLevel() const { return _unlockLevel > static_cast<int>(_complexity) ? _unlockLevel : static_cast<int>(_complexity); }
    /// The first stored level that no longer lays the part (easy parts make way for harder ones); 0: never.
    int RetireLevel() const { return _retireLevel; }
    /// Entry: its z meets the previous part's exit; its x is one side of the width.
    Engine::SceneObject* A_PointTr() const { return _aPoint.Get(); }
    /// Its x is the other side of the width.
    Engine::SceneObject* B_PointTr() const { return _bPoint.Get(); }
    /// Carried for the editor; the generator does not read it.
    Engine::SceneObject* C_PointTr() const { return _cPoint.Get(); }
    /// Exit: its z is where the next part's entry goes.
    Engine::SceneObject* D_PointTr() const { return _dPoint.Get(); }
    /// In editor order; gone ones are skipped.
    std::vector<ObstaclesSpawnPoint*> ObstaclesSpawnPoints() const;

    /// Content fields: _complexity, _unlockLevel (optional), _retireLevel (optional), A_PointTr, B_PointTr, C_PointTr, D_PointTr,
    /// ObstaclesSpawnPoints.
    void Fields(Engine::FieldVisitor& v) override;

private:
    Game::Complexity _complexity = Game::Complexity::Easy;
    int _unlockLevel = 0;
    int _retireLevel = 0;
    Engine::Handle<Engine::SceneObject> _aPoint;
    Engine::Handle<Engine::SceneObject> _bPoint;
    Engine::Handle<Engine::SceneObject> _cPoint;
    Engine::Handle<Engine::SceneObject> _dPoint;
    std::vector<Engine::Handle<ObstaclesSpawnPoint>> _spawnPoints;
};

} // namespace Game
