/*
 * Fronts a PhysicsBackend that it owns: stepping, contact dispatch, gravity and layer changes pass
 * straight on, while casts and overlaps go through a SceneQuery built on that backend for the
 * call. The constructor publishes the object through g_physics, which Current and Exists read,
 * then applies the content settings. One world may exist at a time.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/SceneQuery.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
PhysicsWorld* g_physics = nullptr;
}

PhysicsWorld::PhysicsWorld() : _backend(std::make_unique<PhysicsBackend>())
{
    assert(!g_physics && "one physics world at a time");
    g_physics = this;
    // Needs _backend already built, because applying the settings calls SetGravity and
    // SetLayerCollision on this object while its constructor is still running.
    PhysicsSettings::ApplyFromContent(*this);
}

PhysicsWorld::~PhysicsWorld()
{
    // Destroyed before the pointer is cleared, so Current still finds this world while the backend
    // shuts down.
    _backend.reset();
    if (g_physics == this) {
        g_physics = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Current()
{
    assert(g_physics && "no physics world exists");
    return *g_physics;
}

bool PhysicsWorld::Exists() { return g_physics != nullptr; }

Vec3 PhysicsWorld::Gravity() const { return _backend->Gravity(); }

void PhysicsWorld::SetGravity(Vec3 gravity) { _backend->SetGravity(gravity); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) { _backend->SetLayerCollision(a, b, collide); }

bool PhysicsWorld::LayersCollide(int a, int b) const
{
    // Tested before the shift below, since shifting a 32-bit value by a negative count or by 32
    // and more is undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    return (_backend->CollisionMask(a) & (std::uint32_t{1} << b)) != 0;
}

LayerSet PhysicsWorld::CollisionMask(int layer) const
{
    return layer >= 0 && layer <= 31 ? LayerSet::FromMask(_backend->CollisionMask(layer)) : LayerSet::None();
}

void PhysicsWorld::StepPhysics(float fixedDelta) { _backend->Step(fixedDelta); }

void PhysicsWorld::DispatchContacts() { _backend->Dispatch(); }

void PhysicsWorld::MeasureSteps(bool on) { _backend->MeasureSteps(on); }

PhysicsWorld::StepTiming PhysicsWorld::Timing() const
{
    StepTiming timing;
    _backend->Timing(timing.stepSeconds, timing.simulationSeconds, timing.steps);
    return timing;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerSet layers)
{
    return SceneQuery(*_backend).Raycast(origin, direction, maxDistance, layers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   LayerSet layers)
{
    // The negated test also catches a NaN radius, which then casts as a plain ray like zero and
    // negative ones.
    if (!(radius > 0.0f)) {
        return Raycast(origin, direction, maxDistance, layers);
    }
    btSphereShape sphere(radius);
    return SceneQuery(*_backend).Sweep(sphere, origin, Quat::Identity, direction, maxDistance, layers);
}

std::optional<RaycastHit> PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                                float maxDistance, LayerSet layers)
{
    const Vec3 half{std::max(halfExtents.x, 0.0001f), std::max(halfExtents.y, 0.0001f), std::max(halfExtents.z, 0.0001f)};
    btBoxShape box(ToBullet(half));
    // The margin rounds the box's edges; keep it small so the cast box is the box asked for.
    box.setMargin(std::min({half.x, half.y, half.z, 0.01f}) * 0.5f);
    return SceneQuery(*_backend).Sweep(box, center, orientation, direction, maxDistance, layers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerSet layers)
{
    std::vector<Collider*> results;
    OverlapSphere(center, radius, layers, results);
    return results;
}

void PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& results)
{
    SceneQuery(*_backend).OverlapSphere(center, radius, layers, results);
}

} // namespace Engine
