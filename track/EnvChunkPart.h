#pragma once

#include "engine/scene/Component.h"

namespace Game {

/// A piece of a scenery chunk that looks different each time the chunk comes out of its pool: random
/// rotation and uniform scale, each when asked for.
class EnvChunkPart : public Engine::Component {
public:
    /// Content fields: _useRandomRotation, _useRandomScale, _minSize, _maxSize.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    bool _useRandomRotation = false;
    bool _useRandomScale = false;
    float _minSize = 0.3f;
    float _maxSize = 2.0f;
};

} // namespace Game
