/*
 * Finds the landing marker and reads the lane beneath it as a row of evenly spaced cells. Scan
 * drops a ray at each step along z and Look sorts the hit by its layer; At and AnyIn then answer
 * from the stored cells without casting again. Each Scan replaces the last, so the answers
 * describe the lane as it was at that moment.
 */
#include "app/autopilot/TrackReader.h"

#include "engine/math/LayerSet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Projector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SnapshotList.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace App {
namespace {

constexpr int StairsLayer = 9;
constexpr int GroundLayer = 10;
constexpr int BonusPlatformsLayer = 11;
constexpr int WallsLayer = 12;
constexpr int ItemsLayer = 13;
constexpr int DeadlyGroundLayer = 14;
constexpr int FinishLayer = 15;

const Engine::LayerSet Visible = Engine::LayerSet::FromLayers(
    {StairsLayer, GroundLayer, BonusPlatformsLayer, WallsLayer, ItemsLayer, DeadlyGroundLayer, FinishLayer});

/// Far enough to reach the bottom of any staircase from the marker's height.
constexpr float LookDepth = 500.0f;

/// A gem sparkles; anything else on the items layer is a puddle.
bool LooksLikeGem(const Engine::SceneObject& object)
{
    return object.Name().find("Gem") != std::string::npos;
}

} // namespace

std::optional<Engine::Vec3> TrackReader::Marker()
{
    const Engine::SnapshotList<Engine::Projector*> projectors(
        [](std::vector<Engine::Projector*>& list) { Engine::FindObjectsOfType(list); });
    // The first active projector found is taken as the marker; with none active there is no
    // position to give.
    for (Engine::Projector* projector : projectors) {
        if (projector->IsActiveAndEnabled()) {
            return projector->GetTransform().Position();
        }
    }
    return std::nullopt;
}

TrackReader::Cell TrackReader::Look(float x, float topY, float z)
{
    auto hit = Engine::PhysicsWorld::Current().Raycast({x, topY, z}, {0.0f, -1.0f, 0.0f}, LookDepth, Visible);
    // Nothing within reach of the ray counts the same as deadly ground: a step there has nothing
    // to land on.
    if (!hit || !hit->collider) {
        return Cell::Void;
    }
    const Engine::SceneObject& object = hit->collider->GetSceneObject();
    switch (object.Layer()) {
    case WallsLayer: return Cell::Wall;
    case DeadlyGroundLayer: return Cell::Void;
    case FinishLayer: return Cell::Finish;
    case ItemsLayer: return LooksLikeGem(object) ? Cell::Gem : Cell::Puddle;
    case GroundLayer: return Cell::Platform;
    // Of the layers the ray can hit, stairs and bonus platforms end up here.
    default: return Cell::Stair;
    }
}

void TrackReader::Scan(float x, float topY, float fromZ, float toZ, float spacing)
{
    _fromZ = fromZ;
    _spacing = spacing;
    _cells.clear();
    // The half step of slack keeps rounding in the running sum from dropping the last cell: 7.6 m
    // at 0.2 gives 39 cells, both ends included.
    for (float z = fromZ; z <= toZ + spacing * 0.5f; z += spacing) {
        _cells.push_back(Look(x, topY, z));
    }
}

TrackReader::Cell TrackReader::At(float z) const
{
    // Nearest cell: 0.29 m past the start at 0.2 spacing is 1.45, so cell 1.
    const long i = std::lround((z - _fromZ) / _spacing);
    if (i < 0 || i >= static_cast<long>(_cells.size())) {
        return Cell::Void;
    }
    return _cells[static_cast<std::size_t>(i)];
}

bool TrackReader::AnyIn(float fromZ, float toZ, Cell cell) const
{
    // Only cells whose sample point lies in the range count: 0.5 to 0.9 m past the start at 0.2
    // spacing covers cells 3 and 4. The small slack keeps a point exactly on an edge. Parts
    // outside the scan are cut off, so unlike At they never read as Void.
    const long first = std::max(0L, static_cast<long>(std::ceil((fromZ - _fromZ) / _spacing - 1e-4f)));
    const long last = std::min(static_cast<long>(_cells.size()) - 1,
                               static_cast<long>(std::floor((toZ - _fromZ) / _spacing + 1e-4f)));
    for (long i = first; i <= last; ++i) {
        if (_cells[static_cast<std::size_t>(i)] == cell) {
            return true;
        }
    }
    return false;
}

} // namespace App
