/*
 * Takes generated objects from three pools and puts them in the world. Create places each request
 * twice, once per lane, and CreateSet picks the formation. Gems and puddles are reset, positioned
 * and remembered as handles, while walls are only positioned. ResetAll undoes all of it and has to
 * run before the next track is laid, or the old items stay.
 */
#include "track/ItemsGenerator.h"

#include "core/pools/IPool.h"
#include "track/Gem.h"
#include "track/Puddle.h"

namespace Game {

ItemsGenerator::ItemsGenerator(Nimbra::IPool& gemsPool, Nimbra::IPool& wallsPool, Nimbra::IPool& puddlesPool)
    : _gemsPool(gemsPool), _wallsPool(wallsPool), _puddlesPool(puddlesPool)
{
}

void ItemsGenerator::ResetAll()
{
    // The handles must be read before the pools are emptied; items already gone read as null and
    // are skipped. Walls are not in this list and go with RemoveAll alone.
    for (const auto& handle : _collectedItems) {
        if (CollectedItem* item = handle.Get()) {
            item->GetSceneObject().SetActive(false);
        }
    }
    _gemsPool.RemoveAll();
    _wallsPool.RemoveAll();
    _puddlesPool.RemoveAll();
    _collectedItems.clear();
}

void ItemsGenerator::Create(GeneratedObjectType type, Engine::Vec3 position, float offset)
{
    CreateSet(type, position - Engine::Vec3{offset, 0.0f, 0.0f});
    CreateSet(type, position + Engine::Vec3{offset, 0.0f, 0.0f});
}

void ItemsGenerator::CreateSet(GeneratedObjectType type, Engine::Vec3 centre)
{
    switch (type) {
    case GeneratedObjectType::Wall:
        CreateWall(centre);
        break;
    case GeneratedObjectType::Puddle:
        CreatePuddle(centre);
        break;
    case GeneratedObjectType::GemsSingleRow:
        CreateGemsSingleCurve(centre, 3);
        break;
    case GeneratedObjectType::GemsGrid:
        CreateGemsGrid(centre);
        break;
    case GeneratedObjectType::Gem:
        GetGemItem(centre);
        break;
    case GeneratedObjectType::None:
        break;
    }
}

void ItemsGenerator::CreateWall(Engine::Vec3 position)
{
    _wallsPool.Get().GetTransform().SetPosition(position);
}

void ItemsGenerator::CreatePuddle(Engine::Vec3 position)
{
    Puddle* puddle = _puddlesPool.Get<Puddle>();
    if (!puddle) {
        return;
    }
    puddle->ResetComponent();
    puddle->GetTransform().SetPosition(position);
    _collectedItems.emplace_back(puddle);
}

void ItemsGenerator::CreateGemsSingleCurve(Engine::Vec3 position, int count)
{
    // Works from the ends inward and gives 2 * (count / 2) + 1 gems. A count of 3 runs only k = 1,
    // placing gems 0.25 lower at z -0.6 and +0.6 around the higher centre gem.
    for (int k = count / 2; k >= 1; --k) {
        const float fk = static_cast<float>(k);
        GetGemItem(position + Engine::Vec3{0.0f, -0.25f * fk, -0.6f * fk});
        GetGemItem(position + Engine::Vec3{0.0f, -0.25f * fk, 0.6f * fk});
    }
    GetGemItem(position);
}

void ItemsGenerator::CreateGemsGrid(Engine::Vec3 position)
{
    // Four gems form an upright diamond along the track, with no gem at the centre.
    GetGemItem(position + Engine::Vec3{0.0f, 0.475f, 0.0f});
    GetGemItem(position + Engine::Vec3{0.0f, -0.475f, 0.0f});
    GetGemItem(position + Engine::Vec3{0.0f, 0.0f, -0.4f});
    GetGemItem(position + Engine::Vec3{0.0f, 0.0f, 0.4f});
}

Gem* ItemsGenerator::GetGemItem(Engine::Vec3 position)
{
    Gem* gem = _gemsPool.Get<Gem>();
    if (!gem) {
        return nullptr;
    }
    gem->ResetComponent();
    gem->GetTransform().SetPosition(position);
    _collectedItems.emplace_back(gem);
    return gem;
}

} // namespace Game
