#include "engine/physics/SceneQuery.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Queries need finite end points; nothing in a level is farther than this.
constexpr float FarthestReach = 10000.0f;

bool WantsObject(const btBroadphaseProxy* proxy, std::uint32_t mask)
{
    const ProxyTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return tag && (tag->layers & mask) != 0;
}

// The collider a hit stands for when it is on a wanted layer, else -1. `child` is the compound child
// index Bullet reports through the shape info.
int WantedCollider(const PhysicsBackend& backend, const btCollisionObject* object, int child, std::uint32_t mask)
{
    const ProxyTag* tag = TagOf(object);
    if (!tag) {
        return -1;
    }
    const int slot = backend.ColliderSlot(*tag, tag->collider < 0 ? child : -1);
    const int layer = backend.LayerOfSlot(slot);
    return layer >= 0 && (mask & (std::uint32_t{1} << layer)) != 0 ? slot : -1;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(const PhysicsBackend& backend, std::uint32_t mask) : backend(backend), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantsObject(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int found = WantedCollider(backend, r.m_collisionObject, child, mask);
        if (found < 0 || r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        slot = found;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const PhysicsBackend& backend;
    std::uint32_t mask;
    int slot = -1;
    btVector3 normal{0, 1, 0};
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(const PhysicsBackend& backend, std::uint32_t mask) : backend(backend), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantsObject(proxy, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int found = WantedCollider(backend, r.m_hitCollisionObject, child, mask);
        if (found < 0 || r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        slot = found;
        // Bullet hands the world-space surface point over in the "local" field.
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const PhysicsBackend& backend;
    std::uint32_t mask;
    int slot = -1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsBackend& backend, const btCollisionObject& probe, std::uint32_t mask,
                     std::vector<Collider*>& results)
        : backend(backend), probe(probe), mask(mask), results(results)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return WantsObject(proxy, mask); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override
    {
        if (point.getDistance() > 0) {
            return 0;
        }
        const bool probeFirst = wrap0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
        const int found = WantedCollider(backend, other->getCollisionObject(), probeFirst ? index1 : index0, mask);
        Collider* collider = backend.ColliderAt(found);
        if (collider && std::find(results.begin(), results.end(), collider) == results.end()) {
            results.push_back(collider);
        }
        return 0;
    }

    const PhysicsBackend& backend;
    const btCollisionObject& probe;
    std::uint32_t mask;
    std::vector<Collider*>& results;
};

std::optional<RaycastHit> MakeHit(const PhysicsBackend& backend, int slot, Vec3 point, const btVector3& normal,
                                  float distance)
{
    RaycastHit hit;
    hit.point = point;
    hit.normal = FromBullet(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = backend.ColliderAt(slot);
    hit.rigidbody = backend.BodyOfSlot(slot);
    return hit;
}

} // namespace

std::optional<RaycastHit> SceneQuery::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerSet layers)
{
    const Vec3 unit = direction.Normalized();
    const float reach = std::min(maxDistance, FarthestReach);
    if (unit == Vec3::Zero || !(reach > 0.0f) || layers.Mask() == 0) {
        return std::nullopt;
    }
    _backend.Flush();
    const Vec3 end = origin + unit * reach;
    ClosestRay result(_backend, layers.Mask());
    _backend.World().rayTest(ToBullet(origin), ToBullet(end), result);
    if (result.slot < 0) {
        return std::nullopt;
    }
    const float fraction = static_cast<float>(result.m_closestHitFraction);
    return MakeHit(_backend, result.slot, origin + unit * (reach * fraction), result.normal, reach * fraction);
}

std::optional<RaycastHit> SceneQuery::Sweep(const btConvexShape& shape, Vec3 origin, Quat orientation, Vec3 direction,
                                            float maxDistance, LayerSet layers)
{
    const Vec3 unit = direction.Normalized();
    const float reach = std::min(maxDistance, FarthestReach);
    if (unit == Vec3::Zero || !(reach > 0.0f) || layers.Mask() == 0) {
        return std::nullopt;
    }
    _backend.Flush();
    const btQuaternion turn = ToBullet(orientation.Normalized());
    const btTransform from(turn, ToBullet(origin));
    const btTransform to(turn, ToBullet(origin + unit * reach));
    ClosestSweep result(_backend, layers.Mask());
    _backend.World().convexSweepTest(&shape, from, to, result);
    if (result.slot < 0) {
        return std::nullopt;
    }
    const float fraction = static_cast<float>(result.m_closestHitFraction);
    return MakeHit(_backend, result.slot, FromBullet(result.point), result.normal, reach * fraction);
}

void SceneQuery::OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& results)
{
    results.clear();
    if (!(radius > 0.0f) || layers.Mask() == 0) {
        return;
    }
    _backend.Flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCollector collector(_backend, probe, layers.Mask(), results);
    _backend.World().contactTest(&probe, collector);
}

} // namespace Engine
