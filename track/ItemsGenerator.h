#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Handle.h"
#include "track/GeneratedObjectType.h"

#include <vector>

namespace Nimbra {
class IPool;
}

namespace Game {

class CollectedItem;
class Gem;

/// Lays the generated walls, puddles and gem formations out on both lanes and takes them all away
/// again. A plain object owned by the level; the pools must outlive it.
class ItemsGenerator {
public:
    ItemsGenerator(Nimbra::IPool& gemsPool, Nimbra::IPool& wallsPool, Nimbra::IPool& puddlesPool);

    /// Hides every placed gem and puddle, then destroys everything the three pools made.
    void ResetAll();
    /// Places one set centred at position - (offset, 0, 0) and one at position + (offset, 0, 0).
    void Create(GeneratedObjectType type, Engine::Vec3 position, float offset);

    /// Every gem and puddle placed since the last ResetAll, in placing order; gone ones read as null.
    const std::vector<Engine::Handle<CollectedItem>>& CollectedItems() const { return _collectedItems; }

private:
    void CreateSet(GeneratedObjectType type, Engine::Vec3 centre);
    void CreateWall(Engine::Vec3 position);
    void CreatePuddle(Engine::Vec3 position);
    void CreateGemsSingleCurve(Engine::Vec3 position, int count);
    void CreateGemsGrid(Engine::Vec3 position);
    Gem* GetGemItem(Engine::Vec3 position);

    Nimbra::IPool& _gemsPool;
    Nimbra::IPool& _wallsPool;
    Nimbra::IPool& _puddlesPool;
    std::vector<Engine::Handle<CollectedItem>> _collectedItems;
};

} // namespace Game
