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

/// Where along the ray from `from` by `delta` it enters the box, as a fraction (0 when it starts inside).
btScalar EntryFraction(const btVector3& from, const btVector3& delta, const btVector3& low, const btVector3& high)
{
    btScalar enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (delta[axis] != btScalar(0)) {
            const btScalar a = (low[axis] - from[axis]) / delta[axis];
            const btScalar b = (high[axis] - from[axis]) / delta[axis];
            enter = std::max(enter, std::min(a, b));
        }
    }
    return enter;
}

/// A box a ray crosses: its object, where the ray enters it (a fraction of the ray) and the order the
/// broadphase's walk met it in.
struct RayCandidate {
    btCollisionObject* object;
    btScalar entry;
    int order;
};

/// The boxes the last ray crossed: kept for the run (queries run on the frame's thread, one at a time),
/// so a ray allocates nothing once the list has grown.
std::vector<RayCandidate>& KeptCandidates()
{
    static std::vector<RayCandidate> kept;
    return kept;
}

/// The objects on wanted layers whose boxes the ray crosses, in the broadphase's order (the order
/// Bullet's own ray test would try their shapes in).
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to, std::uint32_t mask, std::vector<RayCandidate>& out)
        : from(from), delta(to - from), mask(mask), out(out)
    {
        // Set up as Bullet's ray test sets up its own walk, so the walk meets the same boxes.
        btVector3 direction = delta;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < btScalar(0);
        }
        m_lambda_max = direction.dot(delta);
        out.clear();
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (WantsObject(handle, mask)) {
            out.push_back({object, EntryFraction(from, delta, handle->m_aabbMin, handle->m_aabbMax),
                           static_cast<int>(out.size())});
        }
        return true;
    }

    btVector3 from;
    btVector3 delta;
    std::uint32_t mask;
    std::vector<RayCandidate>& out;
};

// How much nearer than its box a shape's reported hit can be: the ray test stops within about a
// hundredth of a unit of the surface.
constexpr btScalar HitSlack = 0.1f;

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
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(end);
    // Bullet's ray test tries the shape of every box the ray crosses, the far ones too (under a track,
    // most of them), and keeps the first nearest hit in its walk's order. The same answer for less:
    // shapes tried nearest box first, each on its own (a shape's hit does not depend on the others),
    // stopping once a box starts beyond the nearest hit, ties going to the earlier in the walk.
    std::vector<RayCandidate>& kept = KeptCandidates();
    RayCandidates candidates(from, to, layers.Mask(), kept);
    _backend.World().getBroadphase()->rayTest(from, to, candidates);
    std::sort(kept.begin(), kept.end(), [](const RayCandidate& a, const RayCandidate& b) {
        return a.entry < b.entry || (a.entry == b.entry && a.order < b.order);
    });
    const btScalar slack = HitSlack / std::max(btScalar(reach), HitSlack);
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    ClosestRay best(_backend, layers.Mask());
    int bestOrder = -1;
    for (const RayCandidate& candidate : kept) {
        if (bestOrder >= 0 && (best.m_closestHitFraction == btScalar(0) || candidate.entry > best.m_closestHitFraction + slack)) {
            break;
        }
        ClosestRay own(_backend, layers.Mask());
        btCollisionWorld::rayTestSingle(fromPose, toPose, candidate.object, candidate.object->getCollisionShape(),
                                        candidate.object->getWorldTransform(), own);
        if (own.slot >= 0 && (bestOrder < 0 || own.m_closestHitFraction < best.m_closestHitFraction ||
                              (own.m_closestHitFraction == best.m_closestHitFraction && candidate.order < bestOrder))) {
            best.m_closestHitFraction = own.m_closestHitFraction;
            best.slot = own.slot;
            best.normal = own.normal;
            bestOrder = candidate.order;
        }
    }
    if (best.slot < 0) {
        return std::nullopt;
    }
    const float fraction = static_cast<float>(best.m_closestHitFraction);
    return MakeHit(_backend, best.slot, origin + unit * (reach * fraction), best.normal, reach * fraction);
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
