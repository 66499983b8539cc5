#pragma once

// Private to engine sources: the Bullet side of PhysicsWorld. Components register here while they are
// enabled; every change is queued and taken in by Flush, which runs before each step and each query.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ContactDispatch.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/ProxyTag.h"
#include "engine/physics/ShapeFactory.h"
#include "engine/scene/Handle.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;
class SceneObject;
class Transform;

class PhysicsBackend {
public:
    PhysicsBackend();
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    /// The backend of the current physics world, or null.
    static PhysicsBackend* Current();

    // Components, from their OnEnable / OnDisable and setters.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Shape or trigger flag changed; `restartContacts` gives it a new token.
    void ColliderChanged(Collider& collider, bool restartContacts);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void JointChanged(ConfigurableJoint& joint);

    /// The body a collider belongs to, as of the last flush.
    Rigidbody* BodyOf(const Collider& collider);
    /// The simulation's body for a registered Rigidbody, once it exists.
    btRigidBody* SimulationBody(const Rigidbody& body);

    Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);
    void SetLayerCollision(int a, int b, bool collide);
    std::uint32_t CollisionMask(int layer) const { return _matrix[static_cast<std::size_t>(layer)]; }
    bool Jointed(int bodyA, int bodyB) const;

    void Step(float dt);
    void MeasureSteps(bool on);
    void Timing(double& stepSeconds, double& simulationSeconds, std::uint64_t& steps) const;
    void Dispatch();
    /// Takes in every queued change.
    void Flush();

    // For queries and the contact scan.
    btDiscreteDynamicsWorld& World() { return *_world; }
    /// The collider a hit on `tag` stands for; `child` is the compound child index, when there is one.
    int ColliderSlot(const ProxyTag& tag, int child) const;
    Collider* ColliderAt(int slot) const;
    Rigidbody* BodyOfSlot(int slot) const;
    int LayerOfSlot(int slot) const;

private:
    struct ColliderEntry;
    struct BodyEntry;
    struct JointEntry;

    // Changes.
    void MarkCollider(int slot);
    void MarkBody(int slot);
    void MarkJoint(int slot);
    void MarkAllJoints();
    void MarkRebuild(int body);
    void QueueRefresh(btCollisionObject* object);

    // Flush steps.
    void ProcessBody(int slot);
    void ProcessCollider(int slot);
    void ProcessJoint(int slot);
    void Detach(int slot);
    void Attach(int slot, int body);
    void RebuildBody(int slot);
    void ApplyBodySettings(BodyEntry& entry);
    void UpdateBodyTag(BodyEntry& entry);
    void BuildJoint(JointEntry& entry, int bodyA, int bodyB);
    void TearDownJoint(JointEntry& entry);
    void Link(int a, int b);
    void Unlink(int a, int b);
    void RefilterAll();

    // Per-step.
    void SyncColliders();
    void SyncBodies();
    void UpdateSoftLimits();
    /// No body (the world), or a body that moves only where it is put.
    bool Immovable(int body) const;
    void WriteBack();
    void GatherContacts();

    int FindBody(const Collider& collider) const;
    static void GatherColliders(const SceneObject& object, std::vector<Collider*>& out);
    /// Watches the transforms whose changes move or re-layer a collider: its own, and the
    /// chain from it up to its body (or the root, for a static one).
    void WatchChain(const Transform& from, const Transform* stop) const;
    /// The registered colliders on `object` and below it along watched transforms, into _movedSlots.
    void GatherMoved(const SceneObject& object);
    void SyncCollider(int slot);
    bool Registered(const Rigidbody& body) const;
    btTransform LocalPose(const Collider& collider, const BodyEntry& body) const;
    std::uint32_t LayerBit(int layer) const { return std::uint32_t{1} << layer; }
    Vec3 VelocityAt(int colliderSlot, Vec3 point) const;

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    PairFilter _filter;
    ShapeFactory _shapes;
    ContactTracker _tracker;
    ContactDispatch _dispatch;

    Vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> _matrix;
    bool _refilterAll = false;

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    std::vector<std::unique_ptr<JointEntry>> _joints;
    std::vector<int> _freeColliders, _freeBodies, _freeJoints;
    std::vector<int> _dirtyColliders, _dirtyBodies, _dirtyJoints, _rebuildBodies;
    std::vector<btCollisionObject*> _refresh;
    std::vector<BuiltShape> _retiredShapes;
    std::vector<Collider*> _colliderWalk; // scratch for ProcessBody
    std::vector<Handle<SceneObject>> _moved; // scratch for SyncColliders
    std::vector<int> _movedSlots;
    bool _pending = false;
    std::uint32_t _nextToken = 1;
    bool _measure = false;
    double _stepSeconds = 0.0;
    double _simulationSeconds = 0.0;
    std::uint64_t _measuredSteps = 0;

    struct ContactEvent {
        Handle<Collider> a, b;
        Handle<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        Vec3 point;
        Vec3 normal; // towards a
        Vec3 velocityA, velocityB;
    };
    std::vector<ContactEvent> _events;
};

} // namespace Engine
