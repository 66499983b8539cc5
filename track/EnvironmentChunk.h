#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "track/EnvironmentType.h"

namespace Game {

/// One pooled piece of scenery, marked with its start and end along +z.
class EnvironmentChunk : public Engine::Component {
public:
    /// World positions of the start and end marks (the chunk's own position when a mark is missing).
    Engine::Vec3 Position_A() const;
    Engine::Vec3 Position_B() const;
    Game::EnvironmentType EnvironmentType() const { return _environmentType; }

    /// Content fields: _point_A, _point_B, _environmentType.
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Handle<Engine::SceneObject> _point_A;
    Engine::Handle<Engine::SceneObject> _point_B;
    Game::EnvironmentType _environmentType = Game::EnvironmentType::Type1;
};

} // namespace Game
