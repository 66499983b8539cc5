#pragma once

#include "engine/scene/Component.h"
#include "track/GeneratedObjectType.h"

#include <vector>

namespace Game {

/// A place inside a level part where one pair of items goes, one on each lane.
class ObstaclesSpawnPoint : public Engine::Component {
public:
    /// One of the candidates, drawn afresh at every read; a type listed twice is twice as likely.
    /// None when the list is empty.
    Game::GeneratedObjectType GeneratedObjectType() const;

    const std::vector<Game::GeneratedObjectType>& Candidates() const { return _generatedObjectType; }

    /// Content fields: _generatedObjectType.
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Game::GeneratedObjectType> _generatedObjectType;
};

} // namespace Game
