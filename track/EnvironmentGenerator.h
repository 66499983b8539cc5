#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Nimbra {
class Pool;
}

namespace Game {

/// Lays a strip of scenery chunks from the theme's pool end to end along +z from its own position,
/// once per generated level.
class EnvironmentGenerator : public Engine::Component {
public:
    /// The most scenery chunks one strip lays, however short they are.
    static constexpr int MaxChunksPerStrip = 1000;

    /// Takes the previous level's chunks back, then lays chunks until they cover the level's length
    /// plus _additiveLength (the last one may reach past it).
    void Generate(float length);

    /// The pool whose chunks are out, or null before the first Generate.
    Nimbra::Pool* CurrentUsedPool() const { return _currentUsedPool.Get(); }

    /// Content fields: _poolsEnv, _additiveLength.
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Handle<Nimbra::Pool>> _poolsEnv;
    float _additiveLength = 0.0f;
    Engine::Handle<Nimbra::Pool> _currentUsedPool;
};

} // namespace Game
