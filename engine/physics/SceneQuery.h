#pragma once

// Private to engine sources.

#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

#include <optional>
#include <vector>

class btConvexShape;

namespace Engine {

class Collider;
class PhysicsBackend;

/// Ray casts, shape sweeps and overlap tests against the backend's world, filtered per collider by
/// layer. Triggers count: the game looks for its pickups this way.
class SceneQuery {
public:
    explicit SceneQuery(PhysicsBackend& backend) : _backend(backend) {}

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerSet layers);
    /// `shape` swept from origin (turned by orientation) along direction.
    std::optional<RaycastHit> Sweep(const btConvexShape& shape, Vec3 origin, Quat orientation, Vec3 direction,
                                    float maxDistance, LayerSet layers);
    void OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& results);

private:
    PhysicsBackend& _backend;
};

} // namespace Engine
