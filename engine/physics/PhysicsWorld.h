#pragma once

#include "engine/core/FrameSubsystem.h"
#include "engine/math/LayerSet.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class PhysicsBackend;

/// The physics of the running game: every enabled collider, body and joint, stepped once per fixed
/// step of the frame loop, and the queries game code asks of them. The runtime owns one.
///
/// A step: changes since the last step are taken in (colliders enabled or disabled, layers, shapes,
/// kinematic bodies and static colliders whose transforms moved), the simulation advances by exactly
/// the fixed step, dynamic bodies write their poses back to their transforms, and the pairs of
/// colliders that began touching are gathered. DispatchContacts then raises their enter events.
///
/// Queries see the world as of the last step plus any colliders enabled or disabled since; they hit
/// triggers too.
///
/// Gravity and the layer matrix start from content/settings/physics.json once the physics types are
/// registered (RegisterPhysicsTypes), else from the defaults below.
class PhysicsWorld : public FrameSubsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current physics world. There must be one.
    static PhysicsWorld& Current();
    static bool Exists();

    /// m/s²; default (0, -9.81, 0).
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    /// Whether colliders on layers a and b (0..31) touch; the matrix is symmetric and starts with every
    /// pair on. A change takes effect from the next step.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// Row `layer` of the matrix: the layers it collides with.
    LayerSet CollisionMask(int layer) const;

    /// Phase 3 of the frame: one step of `fixedDelta` seconds (0.02 in the frame loop).
    void StepPhysics(float fixedDelta) override;
    /// Raises the enter events the last step found: every side gets one call per new pair.
    void DispatchContacts() override;

    /// Closest collider on `layers` along the ray; direction need not be unit length.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerSet layers = LayerSet::All());
    /// A sphere of `radius` swept from origin; the distance is how far its centre moved.
    std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         LayerSet layers = LayerSet::All());
    /// A box of `halfExtents` turned by `orientation`, swept from center.
    std::optional<RaycastHit> BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, Quat orientation,
                                      float maxDistance, LayerSet layers = LayerSet::All());
    /// Every collider on `layers` that overlaps the sphere, each once.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerSet layers = LayerSet::All());
    /// The same into `results` (cleared first), so a caller that keeps the vector allocates nothing.
    void OverlapSphere(Vec3 center, float radius, LayerSet layers, std::vector<Collider*>& results);

    /// Where the steps' time went, for the benches that hold the platform against the simulation
    /// library's own step inside it: seconds in whole steps and in the library's step, and the count.
    struct StepTiming {
        double stepSeconds = 0.0;
        double simulationSeconds = 0.0;
        std::uint64_t steps = 0;
    };
    /// Off by default; while on, each step reads the clock four times. Switching on starts afresh.
    void MeasureSteps(bool on);
    StepTiming Timing() const;

private:
    std::unique_ptr<PhysicsBackend> _backend;
};

} // namespace Engine
