#pragma once

// Private to engine sources.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Engine {

class PhysicsBackend;

/// Decides which broadphase pairs form, in place of Bullet's group and mask test (which never pairs a
/// kinematic body with a static collider: the deadly ground needs exactly that pair). Static with
/// static never, a body's own objects never with each other, jointed bodies never, and otherwise as the
/// layer matrix says. Triggers pair like solids.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsBackend& backend) : _backend(backend) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const PhysicsBackend& _backend;
};

} // namespace Engine
