#pragma once

#include "engine/scene/Handle.h"
#include "track/EnvChunkPart.h"

#include <vector>

namespace Game {

/// A cloud that shows one of its alternative shapes, picked anew each time it is enabled.
class Cloud : public EnvChunkPart {
public:
    /// Content fields: those of EnvChunkPart, then _clouds.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    std::vector<Engine::Handle<Engine::SceneObject>> _clouds;
};

} // namespace Game
