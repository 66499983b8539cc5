/*
 * Mirrors scene colliders, bodies and joints into a Bullet world, steps it and turns contacts into
 * enter calls. Components register and report changes, which only marks their slots; Flush then
 * applies the marks in a fixed order: bodies, colliders, compound rebuilds, joints, refreshes.
 * Step flushes, copies moved transforms into Bullet, simulates, writes dynamic poses back and
 * collects contact events, which Dispatch later hands to both sides. Slots index the entry lists,
 * and Bullet objects carry a pointer to their entry's ProxyTag, which is how filters and contacts
 * find their way back.
 */
#include "engine/physics/PhysicsBackend.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <chrono>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Engine {

// One registered collider's Bullet side. Its slot is freed only in ProcessCollider, after Detach
// has taken out everything Bullet holds of it.
struct PhysicsBackend::ColliderEntry {
    Collider* collider = nullptr; // null once the component has left
    // Goes into contact events in place of the raw pointer, so a collider destroyed before
    // Dispatch resolves to null.
    Handle<Collider> handle;
    // Identity handed to the contact tracker next to the slot. Slots are reused, so a fresh number
    // at each registration keeps a new collider from passing for the one that held the slot
    // before.
    std::uint32_t token = 0;
    // Slot of the body it belongs to, or -1 when it stands alone as a static object.
    int body = -1;
    bool attached = false;
    bool queued = false;
    bool trigger = false;
    int layer = 0;
    // Absolute world scale the shape was built with; SyncCollider asks for a new shape when the
    // object's scale no longer equals it.
    Vec3 scale = Vec3::One;
    // Hashes from Chain, compared by SyncCollider: structure changes when a parent does, pose when
    // a local position, rotation or scale does.
    std::uint64_t structure = 0;
    std::uint64_t pose = 0;
    BuiltShape shape;
    // Static colliders and triggers on bodies; a body's solids live in its compound instead.
    std::unique_ptr<btCollisionObject> object;
    // Bullet keeps a raw pointer to this, so the entry must stay at one address while its object
    // is in the world.
    ProxyTag tag;
    // Pose in the body's frame with the shape's centre worked in; it means something only while
    // `body` is set.
    btTransform local = btTransform::getIdentity();
    // Index in the body's compound, or -1 for a static collider, a trigger, or a lone solid that
    // is the body's shape directly.
    int child = -1;

    void Reset() { *this = ColliderEntry{}; }
};

// One registered rigidbody's Bullet side. Bullet refers to the body, the compound and the tag by
// address, so all three have to outlast the body's stay in the world.
struct PhysicsBackend::BodyEntry {
    Rigidbody* rigidbody = nullptr;
    Handle<Rigidbody> handle;
    std::unique_ptr<btRigidBody> body;
    // Points at the solids' shapes without owning them; they belong to the collider entries.
    std::unique_ptr<btCompoundShape> compound;
    // Collider slots. After RebuildBody the position in this list equals the compound's child
    // index, which ColliderSlot relies on.
    std::vector<int> solids;
    std::vector<int> triggers;
    // Slots of the bodies jointed to this one, one entry per joint, so two joints to the same
    // neighbour list it twice.
    std::vector<int> joined;
    ProxyTag tag;
    bool kinematic = false;
    bool queued = false;
    bool rebuildQueued = false;
    Vec3 scale = Vec3::One;
    // The pose last taken from or given to the transform. A dynamic body whose transform differs
    // from it in SyncBodies was moved by game code.
    Vec3 writtenPosition;
    Quat writtenRotation;
    // Velocities just before the simulation, since afterwards Bullet's own already contain the
    // bounce.
    btVector3 velocityBefore{0, 0, 0};
    btVector3 spinBefore{0, 0, 0};

    /// A new slot starts with room for a usual body (a ring: one solid, one trigger, two neighbours), so
    /// its first use in a race does not grow the lists step by step.
    void Reserve()
    {
        constexpr std::size_t Room = 4;
        solids.reserve(Room);
        triggers.reserve(Room);
        joined.reserve(Room);
    }

    /// Back to a fresh entry, keeping the lists' room: a slot taken again (a pooled ring's body coming
    /// back) fills them without reaching the heap.
    void Reset()
    {
        // Taken out first, because assigning a fresh entry would replace the vectors and drop
        // their capacity; clear() below empties them without giving it up.
        std::vector<int> keptSolids = std::move(solids);
        std::vector<int> keptTriggers = std::move(triggers);
        std::vector<int> keptJoined = std::move(joined);
        *this = BodyEntry{};
        keptSolids.clear();
        keptTriggers.clear();
        keptJoined.clear();
        solids = std::move(keptSolids);
        triggers = std::move(keptTriggers);
        joined = std::move(keptJoined);
    }
};

// One registered joint and, while its ends are ready, its Bullet constraint. On a built joint a
// bodyB of -1 means the world holds it.
struct PhysicsBackend::JointEntry {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    int bodyA = -1;
    int bodyB = -1;
    bool queued = false;
    bool settingsChanged = false;
    // Linear axes whose limit is a spring, switched by UpdateSoftLimits. `limit` is half the free
    // range: 0.1 leaves -0.1 to 0.1 free.
    bool soft[3] = {false, false, false};
    float limit = 0.0f;

    void Reset() { *this = JointEntry{}; }
};

namespace {

// The most recently constructed back-end. ChildPairAllowed is a plain function given to Bullet
// without user data, so this is its only way to the layers.
PhysicsBackend* g_backend = nullptr;

// How close two solid colliders must be to count as touching (metres). Triggers need a real overlap.
constexpr float TouchSlop = 0.01f;
// Below these for two seconds a body may sleep (m/s, rad/s): about where it looks still.
constexpr float SleepLinear = 0.1f;
constexpr float SleepAngular = 0.1f;

// Folds one value into a running hash. The result depends on the order of the calls, so two
// parents changing places alters it too.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

// Packs two floats' exact bit patterns into one word: Bits(1.0f, 0.0f) is 0x3F80000000000000.
// Since bits are compared, 0.0 and -0.0 count as different, which costs no more than a needless
// update.
std::uint64_t Bits(float a, float b)
{
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return (std::uint64_t{x} << 32) | y;
}

// Hashes the placement (pose) and the parent chain (structure) of every object from `from` up to, not
// including, `stop`. `reached` is false when the walk ran off the top without meeting `stop`.
void Chain(const Transform& from, const Transform* stop, std::uint64_t& structure, std::uint64_t& pose, bool& reached)
{
    structure = 0x51ED270B27AAE1ull;
    pose = 0x3C6EF372FE94F82Bull;
    const Transform* t = &from;
    for (; t && t != stop; t = t->Parent()) {
        const Vec3 p = t->LocalPosition();
        const Quat q = t->LocalRotation();
        const Vec3 s = t->LocalScale();
        // The transform's address stands for its identity, so a new parent shows up even when the
        // local poses in the chain are unchanged.
        structure = Mix(structure, reinterpret_cast<std::uintptr_t>(t));
        // Position, rotation and scale are ten floats, folded in as five pairs.
        pose = Mix(Mix(Mix(Mix(Mix(pose, Bits(p.x, p.y)), Bits(p.z, q.x)), Bits(q.y, q.z)), Bits(q.w, s.x)), Bits(s.y, s.z));
    }
    // With a null `stop` the walk ends above the root and this is true, as a static collider
    // needs.
    reached = t == stop;
}

// Drops the sign of a mirroring scale, so shapes are built with positive sizes: (-2, 1, 1) gives
// (2, 1, 1).
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet's damping is the fraction of velocity lost per second; ours is the fraction kept per step.
btScalar DampingFor(float drag)
{
    const float step = Time::FixedStep;
    // Worked through for a step of 0.02 s: drag 1 keeps 0.98 per step, 0.98 to the power 50 is
    // about 0.364 per second, so Bullet gets 0.636. Drag 60 would keep less than nothing, is
    // clamped to 0 and gives full damping.
    const float kept = std::clamp(1.0f - drag * step, 0.0f, 1.0f);
    return kept <= 0.0f ? 1.0f : 1.0f - std::pow(kept, 1.0f / step);
}

// Compound children can sit on different layers than their siblings; the broadphase only knows the
// union, so each child pair is checked here.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b)
{
    if (!g_backend) {
        return true;
    }
    // Attach stores the collider's slot as the shape's user index. A shape without one keeps
    // Bullet's -1 and is let through, as there is no layer to test.
    const int sa = a->getUserIndex();
    const int sb = b->getUserIndex();
    if (sa < 0 || sb < 0) {
        return true;
    }
    const int la = g_backend->LayerOfSlot(sa);
    const int lb = g_backend->LayerOfSlot(sb);
    if (la < 0 || lb < 0) {
        return true;
    }
    // For layers 3 and 5 this tests bit 5 of row 3. The matrix is symmetric, so the order of the
    // two shapes makes no difference.
    return (g_backend->CollisionMask(la) & (std::uint32_t{1} << lb)) != 0;
}

} // namespace

// The world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so those
// are created first and have to outlive it.
PhysicsBackend::PhysicsBackend() : _filter(*this)
{
    // Also what links the block cache in with the back-end: it puts itself in place at start-up.
    if (!BulletMemory::Installed()) {
        Log::Error("Bullet's block cache is not in place: colliders switching on and off will reach the heap");
    }
    // Every layer collides with every other until SetLayerCollision clears a bit.
    _matrix.fill(0xFFFFFFFFu);
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBullet(_gravity));
    _world->getPairCache()->setOverlapFilterCallback(&_filter);
    // Static colliders move rarely; the ones that do are updated one by one.
    _world->setForceUpdateAllAabbs(false);
    // These hooks are process-wide rather than per world, so the newest back-end takes them over.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    g_backend = this;
}

// Takes the Bullet objects out of the world, constraints before the bodies they join, and sets the
// slot of each component still registered to -1, so a later Remove or Changed call for it returns
// at once.
PhysicsBackend::~PhysicsBackend()
{
    for (auto& j : _joints) {
        if (j->constraint) {
            _world->removeConstraint(j->constraint.get());
        }
        if (j->joint) {
            j->joint->_slot = -1;
        }
    }
    for (auto& c : _colliders) {
        if (c->object) {
            _world->removeCollisionObject(c->object.get());
        }
        if (c->collider) {
            c->collider->_slot = -1;
        }
    }
    for (auto& b : _bodies) {
        if (b->body) {
            _world->removeRigidBody(b->body.get());
        }
        if (b->rigidbody) {
            b->rigidbody->_slot = -1;
        }
    }
    // A back-end constructed later owns the global and the hooks by now, so they are cleared only
    // while they still belong to this one.
    if (g_backend == this) {
        g_backend = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
    // Bullet objects point into the world's dispatcher and broadphase: release them before the world goes.
    _joints.clear();
    _colliders.clear();
    _bodies.clear();
    _world.reset();
}

PhysicsBackend* PhysicsBackend::Current() { return g_backend; }

// ---------------------------------------------------------------------------------------------------
// Registration

namespace {

// Gives out the most recently freed slot, reset, or appends a new entry. Entries sit behind
// unique_ptr, so growing the vector does not move them and the tag pointers Bullet holds stay
// valid.
template <class Entry>
int TakeSlot(std::vector<std::unique_ptr<Entry>>& entries, std::vector<int>& free)
{
    if (!free.empty()) {
        const int slot = free.back();
        free.pop_back();
        entries[static_cast<std::size_t>(slot)]->Reset();
        return slot;
    }
    entries.push_back(std::make_unique<Entry>());
    // Called just for entry types that have a Reserve, here BodyEntry.
    if constexpr (requires(Entry& e) { e.Reserve(); }) {
        entries.back()->Reserve();
    }
    return static_cast<int>(entries.size() - 1);
}

} // namespace

// Registration touches nothing in Bullet: the collider gets a slot and a mark, and the next Flush
// finds its body and builds its shape. Several changes before that flush cost one build.
void PhysicsBackend::AddCollider(Collider& collider)
{
    const int slot = TakeSlot(_colliders, _freeColliders);
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    c.collider = &collider;
    c.handle = Handle<Collider>(&collider);
    c.token = _nextToken++;
    collider._slot = slot;
    MarkCollider(slot);
}

// Cuts the component loose at once but leaves its shape and Bullet object until the next Flush
// meets the null pointer. Until then the slot is not free, so no newcomer can take it.
void PhysicsBackend::RemoveCollider(Collider& collider)
{
    const int slot = collider._slot;
    if (slot < 0 || _colliders[static_cast<std::size_t>(slot)]->collider != &collider) {
        return;
    }
    _colliders[static_cast<std::size_t>(slot)]->collider = nullptr;
    collider._slot = -1;
    MarkCollider(slot);
}

void PhysicsBackend::ColliderChanged(Collider& collider, bool restartContacts)
{
    const int slot = collider._slot;
    if (slot < 0 || _colliders[static_cast<std::size_t>(slot)]->collider != &collider) {
        return;
    }
    if (restartContacts) {
        // Contacts are tracked by token, so a new one cuts the link to the touches recorded so
        // far.
        _colliders[static_cast<std::size_t>(slot)]->token = _nextToken++;
    }
    MarkCollider(slot);
}

// The btRigidBody does not exist yet after this call; ProcessBody creates it at the next Flush
// from the transform and settings of that moment.
void PhysicsBackend::AddBody(Rigidbody& body)
{
    const int slot = TakeSlot(_bodies, _freeBodies);
    BodyEntry& b = *_bodies[static_cast<std::size_t>(slot)];
    b.rigidbody = &body;
    b.handle = Handle<Rigidbody>(&body);
    body._slot = slot;
    MarkBody(slot);
}

// The entry has to survive until the flush, as its colliders and joints still refer to this slot
// and are released there.
void PhysicsBackend::RemoveBody(Rigidbody& body)
{
    if (!Registered(body)) {
        return;
    }
    const int slot = body._slot;
    _bodies[static_cast<std::size_t>(slot)]->rigidbody = nullptr;
    body._slot = -1;
    MarkBody(slot);
}

void PhysicsBackend::BodyChanged(Rigidbody& body)
{
    if (Registered(body)) {
        MarkBody(body._slot);
    }
}

void PhysicsBackend::AddJoint(ConfigurableJoint& joint)
{
    // Only a warning: the joint is registered anyway and is looked at again whenever a body
    // appears or leaves (see MarkAllJoints).
    if (!joint.GetComponent<Rigidbody>()) {
        Log::Warning("ConfigurableJoint on '" + joint.GetSceneObject().Name() +
                     "' needs a Rigidbody on the same object; it holds nothing until one is there");
    }
    const int slot = TakeSlot(_joints, _freeJoints);
    _joints[static_cast<std::size_t>(slot)]->joint = &joint;
    joint._slot = slot;
    MarkJoint(slot);
}

void PhysicsBackend::RemoveJoint(ConfigurableJoint& joint)
{
    const int slot = joint._slot;
    if (slot < 0 || _joints[static_cast<std::size_t>(slot)]->joint != &joint) {
        return;
    }
    _joints[static_cast<std::size_t>(slot)]->joint = nullptr;
    joint._slot = -1;
    MarkJoint(slot);
}

void PhysicsBackend::JointChanged(ConfigurableJoint& joint)
{
    const int slot = joint._slot;
    if (slot < 0 || _joints[static_cast<std::size_t>(slot)]->joint != &joint) {
        return;
    }
    // Without this flag ProcessJoint would find the same two bodies and keep the old constraint.
    _joints[static_cast<std::size_t>(slot)]->settingsChanged = true;
    MarkJoint(slot);
}

// The range check alone would not do: the slot has to hold this very body, not another one.
bool PhysicsBackend::Registered(const Rigidbody& body) const
{
    return body._slot >= 0 && static_cast<std::size_t>(body._slot) < _bodies.size() &&
           _bodies[static_cast<std::size_t>(body._slot)]->rigidbody == &body;
}

// Flushes first, so a collider or body added since the last step already has its answer. Null
// means static or not registered.
Rigidbody* PhysicsBackend::BodyOf(const Collider& collider)
{
    Flush();
    if (collider._slot < 0) {
        return nullptr;
    }
    const ColliderEntry& c = *_colliders[static_cast<std::size_t>(collider._slot)];
    return c.body >= 0 ? _bodies[static_cast<std::size_t>(c.body)]->rigidbody : nullptr;
}

// Does not flush: a body added since the last flush gives null, as its btRigidBody is not built
// yet.
btRigidBody* PhysicsBackend::SimulationBody(const Rigidbody& body)
{
    return Registered(body) ? _bodies[static_cast<std::size_t>(body._slot)]->body.get() : nullptr;
}

void PhysicsBackend::SetGravity(Vec3 gravity)
{
    _gravity = gravity;
    _world->setGravity(ToBullet(gravity));
    // The world only passes gravity on to bodies that are awake.
    for (auto& b : _bodies) {
        if (b->body && b->rigidbody) {
            // `b` refers to the vector's own element, so its distance from data() is the slot.
            // ProcessBody then reapplies the settings, gravity included, and wakes dynamic bodies.
            MarkBody(static_cast<int>(&b - _bodies.data()));
        }
    }
}

// Writes both rows so the matrix stays symmetric; the pair tests look in one direction and count
// on that. Turning off 2/5 clears bit 5 in row 2 and bit 2 in row 5.
void PhysicsBackend::SetLayerCollision(int a, int b, bool collide)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Layer collision " + std::to_string(a) + "/" + std::to_string(b) + " is outside 0..31");
        return;
    }
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    const std::uint32_t before = _matrix[ua];
    if (collide) {
        _matrix[ua] |= LayerBit(b);
        _matrix[ub] |= LayerBit(a);
    } else {
        _matrix[ua] &= ~LayerBit(b);
        _matrix[ub] &= ~LayerBit(a);
    }
    // Row a alone tells whether anything changed, because row b mirrors it. Existing pairs were
    // filtered under the old matrix, so the next Flush refreshes the objects.
    if (_matrix[ua] != before) {
        _refilterAll = true;
        _pending = true;
    }
}

// Looking at one side is enough because Link and Unlink edit both lists. bodyA must be a valid
// slot; PairFilter checks that before asking.
bool PhysicsBackend::Jointed(int bodyA, int bodyB) const
{
    const auto& joined = _bodies[static_cast<std::size_t>(bodyA)]->joined;
    return std::find(joined.begin(), joined.end(), bodyB) != joined.end();
}

// ---------------------------------------------------------------------------------------------------
// Queued changes

void PhysicsBackend::MarkCollider(int slot)
{
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    // The flag keeps a slot from being listed twice, however often it is marked before the flush.
    if (!c.queued) {
        c.queued = true;
        _dirtyColliders.push_back(slot);
    }
    _pending = true;
}

void PhysicsBackend::MarkBody(int slot)
{
    BodyEntry& b = *_bodies[static_cast<std::size_t>(slot)];
    if (!b.queued) {
        b.queued = true;
        _dirtyBodies.push_back(slot);
    }
    _pending = true;
}

void PhysicsBackend::MarkJoint(int slot)
{
    JointEntry& j = *_joints[static_cast<std::size_t>(slot)];
    if (!j.queued) {
        j.queued = true;
        _dirtyJoints.push_back(slot);
    }
    _pending = true;
}

// Any joint may have been waiting for the body that just came, or have lost the one that just
// went. ProcessJoint leaves the settled ones alone.
void PhysicsBackend::MarkAllJoints()
{
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        // An entry with only a constraint left belongs to a removed joint and still needs its
        // teardown.
        if (_joints[i]->joint || _joints[i]->constraint) {
            MarkJoint(static_cast<int>(i));
        }
    }
}

// Collects bodies whose solids changed, so adding four colliders to one body rebuilds its compound
// once.
void PhysicsBackend::MarkRebuild(int body)
{
    BodyEntry& b = *_bodies[static_cast<std::size_t>(body)];
    if (!b.rebuildQueued) {
        b.rebuildQueued = true;
        _rebuildBodies.push_back(body);
    }
    _pending = true;
}

// Lists an object to be taken out of the world and put back at the end of Flush. The list holds
// raw pointers, so code that destroys an object first erases it from here.
void PhysicsBackend::QueueRefresh(btCollisionObject* object)
{
    if (object && std::find(_refresh.begin(), _refresh.end(), object) == _refresh.end()) {
        _refresh.push_back(object);
    }
    _pending = true;
}

// Returns at once when nothing is marked, so queries can call it. Each stage adds work for later
// ones only: bodies mark colliders and joints, colliders mark rebuilds, joints queue refreshes.
void PhysicsBackend::Flush()
{
    if (!_pending) {
        return;
    }
    if (_refilterAll) {
        _refilterAll = false;
        RefilterAll();
    }
    // Bodies first: their colliders re-resolve next, then bodies whose solids changed rebuild, then
    // joints see the final bodies.
    for (std::size_t i = 0; i < _dirtyBodies.size(); ++i) {
        ProcessBody(_dirtyBodies[i]);
    }
    _dirtyBodies.clear();
    for (std::size_t i = 0; i < _dirtyColliders.size(); ++i) {
        ProcessCollider(_dirtyColliders[i]);
    }
    _dirtyColliders.clear();
    for (int slot : _rebuildBodies) {
        RebuildBody(slot);
    }
    _rebuildBodies.clear();
    for (std::size_t i = 0; i < _dirtyJoints.size(); ++i) {
        ProcessJoint(_dirtyJoints[i]);
    }
    _dirtyJoints.clear();
    // A removed and re-added object has its pairs filtered afresh.
    for (btCollisionObject* object : _refresh) {
        // addRigidBody also enters a body in the dynamics world's own list, which
        // addCollisionObject would not do.
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            _world->removeRigidBody(body);
            _world->addRigidBody(body);
        } else {
            _world->removeCollisionObject(object);
            _world->addCollisionObject(object);
        }
    }
    _refresh.clear();
    // Shapes replaced in this flush go last, once no body or compound points at them any more.
    _retiredShapes.clear();
    _pending = false;
}

// Copies the new matrix rows into the tags before queueing, since PairFilter reads the tags, not
// the matrix, when the objects are added again.
void PhysicsBackend::RefilterAll()
{
    for (auto& c : _colliders) {
        if (c->object) {
            c->tag.collidesWith = _matrix[static_cast<std::size_t>(c->layer)];
            QueueRefresh(c->object.get());
        }
    }
    for (auto& b : _bodies) {
        if (b->body) {
            UpdateBodyTag(*b);
            QueueRefresh(b->body.get());
        }
    }
}

// Tells apart three cases of a marked body: its component left, its btRigidBody is still to be
// built, or only its settings changed.
void PhysicsBackend::ProcessBody(int slot)
{
    BodyEntry& b = *_bodies[static_cast<std::size_t>(slot)];
    b.queued = false;

    if (!b.rigidbody) {
        // The component left: its colliders become static (or join a body further up) at this flush.
        for (auto& j : _joints) {
            // The constraint refers to the body, so it goes first. Unlinking queues this body for
            // a refresh, which is why the body is erased from `_refresh` further down and not
            // before this loop.
            if (j->constraint && (j->bodyA == slot || j->bodyB == slot)) {
                TearDownJoint(*j);
            }
        }
        MarkAllJoints();
        for (int s : b.solids) {
            ColliderEntry& c = *_colliders[static_cast<std::size_t>(s)];
            // The compound still points at the shape, so it is kept until the end of the flush
            // instead of being freed here.
            _retiredShapes.push_back(std::move(c.shape));
            // With body at -1, Detach will not look for this collider in a body entry that has
            // been reset.
            c.body = -1;
            c.child = -1;
            c.attached = false;
            MarkCollider(s);
        }
        for (int s : b.triggers) {
            ColliderEntry& c = *_colliders[static_cast<std::size_t>(s)];
            std::erase(_refresh, c.object.get());
            _world->removeCollisionObject(c.object.get());
            c.object.reset();
            c.body = -1;
            c.attached = false;
            MarkCollider(s);
        }
        if (b.body) {
            std::erase(_refresh, static_cast<btCollisionObject*>(b.body.get()));
            _world->removeRigidBody(b.body.get());
        }
        b.Reset();
        _freeBodies.push_back(slot);
        return;
    }

    Rigidbody& rb = *b.rigidbody;
    if (!b.body) {
        // An empty compound gives Bullet a shape to hold until RebuildBody installs the real one.
        // The mass and inertia below are provisional; ApplyBodySettings overwrites them.
        b.compound = std::make_unique<btCompoundShape>(true, 1);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        // Empty layer masks: the body pairs with nothing until it has a solid.
        b.tag = ProxyTag{false, slot, -1, 0, 0};
        const Transform& t = rb.GetTransform();
        b.writtenPosition = t.Position();
        b.writtenRotation = t.Rotation();
        const btTransform pose = ToBullet(b.writtenPosition, b.writtenRotation);
        b.body->setWorldTransform(pose);
        // Set along with the world pose, so a kinematic body's first step does not read the way
        // from the origin to here as speed.
        b.body->setInterpolationWorldTransform(pose);
        b.scale = Abs(t.LossyScale());
        ApplyBodySettings(b);
        // Velocities the component already holds take effect here; a kinematic body gets its
        // velocity from how it moves.
        if (!b.kinematic) {
            b.body->setLinearVelocity(ToBullet(rb._velocity));
            b.body->setAngularVelocity(ToBullet(rb._angularVelocity));
        }
        _world->addRigidBody(b.body.get());
        // Colliders already on this object or below it move over from wherever they were.
        _colliderWalk.clear();
        GatherColliders(rb.GetSceneObject(), _colliderWalk);
        // These may be static or belong to a body further up so far. Marking them makes FindBody
        // run again, which now meets this body first.
        for (Collider* c : _colliderWalk) {
            if (c->_slot >= 0 && _colliders[static_cast<std::size_t>(c->_slot)]->collider == c) {
                MarkCollider(c->_slot);
            }
        }
        MarkAllJoints();
        return;
    }
    // Bullet wants a body out of the world while its mass or kinematic flag changes; adding it
    // again also forms its pairs anew.
    _world->removeRigidBody(b.body.get());
    ApplyBodySettings(b);
    _world->addRigidBody(b.body.get());
}

// Pushes the component's settings into the Bullet body, which every caller keeps out of the world
// meanwhile. Inertia comes from the current collision shape, so RebuildBody sets the shape first.
void PhysicsBackend::ApplyBodySettings(BodyEntry& b)
{
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    b.kinematic = rb._isKinematic;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; it is kinematic instead, and must stay awake so
        // its moves reach the broadphase every step.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        float mass = rb._mass;
        // Written this way round so that NaN is caught along with zero and negative masses.
        if (!(mass > 0.0f)) {
            Log::Warning("Rigidbody on '" + rb.GetSceneObject().Name() + "' has mass " + std::to_string(mass) +
                         "; using 0.001 kg");
            mass = 0.001f;
        }
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body.getCollisionShape();
        const bool empty = shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0;
        if (!empty) {
            shape->calculateLocalInertia(mass, inertia);
        }
        // A body with no solid collider still needs to turn sensibly (as a 1 m box would).
        const btScalar floor = mass / 6.0f * 1e-3f;
        // A 6 kg body without solids gets 1 on each axis; with solids, anything up to 0.001 is
        // raised to 0.001. Zero must not get through, as Bullet takes it for an axis that cannot
        // turn.
        for (int i = 0; i < 3; ++i) {
            if (!(inertia[i] > floor)) {
                inertia[i] = empty ? mass / 6.0f : floor;
            }
        }
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        // Bullet's setActivationState is ignored in this state, so only the forced form lets a
        // formerly kinematic body fall asleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
        body.activate(true);
    }
    const bool gravity = rb._useGravity && !b.kinematic;
    // The flag keeps addRigidBody and the world's setGravity from putting gravity back on a body
    // that wants none.
    body.setFlags(gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(gravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
    body.setDamping(DampingFor(rb._drag), DampingFor(rb._angularDrag));
    body.setSleepingThresholds(SleepLinear, SleepAngular);
}

// The body is one broadphase object, so its tag holds the union over its solids: layers 2 and 5
// give bits 4 and 32, together 36. Pairs the union lets through too generously are dropped in
// ChildPairAllowed and GatherContacts.
void PhysicsBackend::UpdateBodyTag(BodyEntry& b)
{
    b.tag.layers = 0;
    b.tag.collidesWith = 0;
    for (int s : b.solids) {
        const int layer = _colliders[static_cast<std::size_t>(s)]->layer;
        b.tag.layers |= LayerBit(layer);
        b.tag.collidesWith |= _matrix[static_cast<std::size_t>(layer)];
    }
}

void PhysicsBackend::GatherColliders(const SceneObject& object, std::vector<Collider*>& out)
{
    // The order GetComponentsInChildren gives (own first, then children depth first, active only),
    // into a list kept for reuse.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (const auto& component : object.Components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            out.push_back(collider);
        }
    }
    const Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        GatherColliders(t.GetChild(i).GetSceneObject(), out);
    }
}

// The nearest registered body wins, starting at the collider's own object; an unregistered
// Rigidbody is passed over. -1 makes the collider static.
int PhysicsBackend::FindBody(const Collider& collider) const
{
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject().Components()) {
            if (auto* rb = dynamic_cast<const Rigidbody*>(component.get()); rb && Registered(*rb)) {
                return rb->_slot;
            }
        }
    }
    return -1;
}

// A marked collider goes through a full detach and attach. Detach comes first because it needs the
// old trigger flag and body, which Attach overwrites.
void PhysicsBackend::ProcessCollider(int slot)
{
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    c.queued = false;
    Detach(slot);
    if (!c.collider) {
        c.Reset();
        _freeColliders.push_back(slot);
        return;
    }
    Attach(slot, FindBody(*c.collider));
}

void PhysicsBackend::Detach(int slot)
{
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    if (c.object) {
        // The refresh list and the world hold raw pointers, so the object leaves both before it is
        // freed.
        std::erase(_refresh, c.object.get());
        _world->removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.body >= 0) {
        BodyEntry& b = *_bodies[static_cast<std::size_t>(c.body)];
        if (c.trigger) {
            std::erase(b.triggers, slot);
        } else {
            std::erase(b.solids, slot);
            // The compound's children no longer match `solids` after the erase, so the rebuild has
            // to follow in the same flush.
            MarkRebuild(c.body);
        }
    }
    // The body's compound may still point at the shape until it is rebuilt later in this flush.
    if (c.shape.shape) {
        _retiredShapes.push_back(std::move(c.shape));
    }
    c.body = -1;
    c.child = -1;
    c.attached = false;
}

// Where the collider sits in its body's frame. A Bullet body has no scale, so scale goes into the
// offset: a centre of (0, 1, 0) on the body's own object scaled by 2 gives (0, 2, 0).
btTransform PhysicsBackend::LocalPose(const Collider& collider, const BodyEntry& body) const
{
    const Transform& t = collider.GetTransform();
    const Transform& bt = body.rigidbody->GetTransform();
    const Vec3 center = ShapeFactory::Center(collider);
    if (&t == &bt) {
        // Exact for the common case, so a lone collider on the body object keeps the direct shape.
        return btTransform(btQuaternion::getIdentity(), ToBullet(Scale(t.LossyScale(), center)));
    }
    const Quat inverse = bt.Rotation().Inverse();
    // Turns the world offset back by the body's rotation only; an inverse point transform would
    // also divide by the body's scale.
    return ToBullet(inverse * (t.TransformPoint(center) - bt.Position()), (inverse * t.Rotation()).Normalized());
}

// Builds the shape and gives it one of three homes: a static object when there is no body, a
// kinematic object following the body for a trigger, or a place among the body's solids. Expects a
// detached entry.
void PhysicsBackend::Attach(int slot, int body)
{
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    Collider& collider = *c.collider;
    const Transform& t = collider.GetTransform();
    c.layer = collider.GetSceneObject().Layer();
    c.trigger = collider.IsTrigger();
    c.scale = Abs(t.LossyScale());
    c.shape = _shapes.Build(collider, c.scale, body >= 0);
    c.shape.shape->setUserIndex(slot);
    c.body = body;
    c.attached = true;
    bool reached = false;
    const Transform* stop = body >= 0 ? &_bodies[static_cast<std::size_t>(body)]->rigidbody->GetTransform() : nullptr;
    // Reference hashes for SyncCollider. They stop below the body's transform, so a moving body
    // does not count as its colliders moving.
    Chain(t, stop, c.structure, c.pose, reached);
    WatchChain(t, stop);

    // Bullet still finds the contacts but applies no push. The flag belongs to a whole object,
    // which is why a trigger cannot share the compound with solids.
    const int triggerFlag = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body < 0) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.shape.get());
        c.object->setWorldTransform(ToBullet(t.TransformPoint(ShapeFactory::Center(collider)), t.Rotation()));
        c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | triggerFlag);
        // Asleep, it is left out of the per-step bounds update, so SyncCollider has to call
        // updateSingleAabb when it moves.
        c.object->setActivationState(ISLAND_SLEEPING);
        c.tag = ProxyTag{true, -1, slot, LayerBit(c.layer), _matrix[static_cast<std::size_t>(c.layer)]};
        c.object->setUserPointer(&c.tag);
        _world->addCollisionObject(c.object.get());
        return;
    }

    BodyEntry& b = *_bodies[static_cast<std::size_t>(body)];
    c.local = LocalPose(collider, b);
    if (c.trigger) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.shape.get());
        c.object->setWorldTransform(b.body->getWorldTransform() * c.local);
        c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | triggerFlag);
        // Kept active so its bounds follow the body each step and it is still tested against
        // sleeping and static objects.
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        c.tag = ProxyTag{false, body, slot, LayerBit(c.layer), _matrix[static_cast<std::size_t>(c.layer)]};
        c.object->setUserPointer(&c.tag);
        _world->addCollisionObject(c.object.get());
        b.triggers.push_back(slot);
        return;
    }
    // In no compound yet; RebuildBody adds it later in this flush.
    b.solids.push_back(slot);
    MarkRebuild(body);
}

// Puts the body's solids together into its collision shape. Tag, shape and settings are set while
// the body is out of the world, because adding it is when Bullet filters its pairs and works out
// its bounds.
void PhysicsBackend::RebuildBody(int slot)
{
    BodyEntry& b = *_bodies[static_cast<std::size_t>(slot)];
    b.rebuildQueued = false;
    if (!b.body || !b.rigidbody) {
        return;
    }
    _world->removeRigidBody(b.body.get());
    // It is added back below, so a queued refresh would only repeat the work.
    std::erase(_refresh, static_cast<btCollisionObject*>(b.body.get()));

    const btTransform identity = btTransform::getIdentity();
    // Compared exactly: LocalPose returns a true identity for a collider on the body's own object
    // with a zero centre, and any offset at all needs the compound.
    auto isIdentity = [&](const btTransform& t) {
        return t.getOrigin() == identity.getOrigin() && t.getBasis() == identity.getBasis();
    };
    // The body may still point at the old compound, so it lives until the new shape is set.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    if (b.solids.size() == 1 && isIdentity(_colliders[static_cast<std::size_t>(b.solids[0])]->local)) {
        // A lone collider in the body's frame needs no compound around it: cheaper contacts.
        ColliderEntry& c = *_colliders[static_cast<std::size_t>(b.solids[0])];
        c.child = -1;
        // A contact's child index says nothing without a compound, so the tag names the collider
        // itself.
        b.tag.collider = b.solids[0];
        b.body->setCollisionShape(c.shape.shape.get());
    } else {
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderEntry& c = *_colliders[static_cast<std::size_t>(b.solids[i])];
            c.child = static_cast<int>(i);
            b.compound->addChildShape(c.local, c.shape.shape.get());
        }
        b.tag.collider = -1;
        b.body->setCollisionShape(b.compound.get());
    }
    old.reset();
    UpdateBodyTag(b);
    ApplyBodySettings(b);
    _world->addRigidBody(b.body.get());
}

// ---------------------------------------------------------------------------------------------------
// Joints

void PhysicsBackend::ProcessJoint(int slot)
{
    JointEntry& e = *_joints[static_cast<std::size_t>(slot)];
    e.queued = false;
    if (!e.joint) {
        TearDownJoint(e);
        e.Reset();
        _freeJoints.push_back(slot);
        return;
    }
    ConfigurableJoint& joint = *e.joint;
    const Rigidbody* own = joint.GetComponent<Rigidbody>();
    const int a = own && Registered(*own) ? own->_slot : -1;
    // An empty handle means the world. One that names a body now gone or unregistered resolves to
    // nothing, and the joint waits instead of turning into a world joint.
    const bool toWorld = joint._connectedBody.Id() == ObjectId{};
    int b = -1;
    if (!toWorld) {
        const Rigidbody* other = joint._connectedBody.Get();
        b = other && Registered(*other) ? other->_slot : -1;
    }
    const bool ready = a >= 0 && (toWorld || (b >= 0 && b != a));
    // A constraint whose ends and settings are unchanged is kept, so MarkAllJoints does not
    // restart settled joints.
    if (e.constraint && (!ready || e.bodyA != a || e.bodyB != b || e.settingsChanged)) {
        TearDownJoint(e);
    }
    e.settingsChanged = false;
    if (ready && !e.constraint) {
        BuildJoint(e, a, b);
    }
}

// Creates the constraint from the transforms as they are now. Each body gets a frame fixed to it,
// limits are measured between the two frames, and the captured rest rotation is angle zero.
void PhysicsBackend::BuildJoint(JointEntry& e, int a, int b)
{
    ConfigurableJoint& joint = *e.joint;
    BodyEntry& bodyA = *_bodies[static_cast<std::size_t>(a)];
    const Transform& ta = bodyA.rigidbody->GetTransform();
    const Transform* tb = b >= 0 ? &_bodies[static_cast<std::size_t>(b)]->rigidbody->GetTransform() : nullptr;

    const Vec3 anchor = ta.TransformPoint(joint._anchor);
    if (!joint._placementCaptured) {
        // Taken once, so a joint rebuilt later (after a settings change) keeps its first rest pose.
        if (joint._autoConfigureConnectedAnchor) {
            joint._connectedAnchor = tb ? tb->InverseTransformPoint(anchor) : anchor;
        }
        // A's rotation as seen from B. As frame B's rotation it makes both frames line up at the
        // moment of capture, so the angles start at zero.
        joint._restRotation = tb ? (tb->Rotation().Inverse() * ta.Rotation()).Normalized() : ta.Rotation();
        joint._placementCaptured = true;
    }
    const Quat inverseA = ta.Rotation().Inverse();
    // Bullet's bodies carry no scale, so the anchor goes through world space: (1, 0, 0) on an
    // object scaled by 2 becomes (2, 0, 0) in the body's frame.
    const btTransform frameA(btQuaternion::getIdentity(), ToBullet(inverseA * (anchor - ta.Position())));
    btTransform frameB;
    btRigidBody* rigidB = nullptr;
    if (tb) {
        rigidB = _bodies[static_cast<std::size_t>(b)]->body.get();
        const Vec3 held = tb->TransformPoint(joint._connectedAnchor);
        frameB = ToBullet(tb->Rotation().Inverse() * (held - tb->Position()), joint._restRotation);
    } else {
        // Bullet's shared fixed body plays the world. It is not owned here, and the frame below is
        // plain world space.
        rigidB = &btTypedConstraint::getFixedBody();
        frameB = ToBullet(joint._connectedAnchor, joint._restRotation);
    }

    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*bodyA.body, *rigidB, frameA, frameB, RO_XYZ);
    const float limit = std::max(joint._linearLimit, 0.0f);
    const bool springy = joint._linearLimitSpring > 0.0f;
    e.limit = limit;
    for (int i = 0; i < 3; ++i) {
        e.soft[i] = false;
        switch (joint._linearMotion[i]) {
        case JointMotion::Locked:
            // For Bullet equal bounds lock an axis and a lower bound above the upper one frees it,
            // hence 0, 0 here and 1, -1 below.
            constraint->setLimit(i, 0, 0);
            break;
        case JointMotion::Limited:
            if (springy) {
                // A soft limit: the axis is free and a spring switches on past the limit (see
                // UpdateSoftLimits), which is what a limit spring means.
                constraint->setLimit(i, 1, -1);
                constraint->setStiffness(i, joint._linearLimitSpring);
                constraint->setDamping(i, std::max(joint._linearLimitDamper, 0.0f));
                constraint->enableSpring(i, false);
                e.soft[i] = true;
            } else {
                constraint->setLimit(i, -limit, limit);
            }
            break;
        case JointMotion::Free:
            constraint->setLimit(i, 1, -1);
            break;
        }
    }
    const float low[3] = {joint._lowAngularXLimit, -joint._angularYLimit, -joint._angularZLimit};
    const float high[3] = {joint._highAngularXLimit, joint._angularYLimit, joint._angularZLimit};
    for (int i = 0; i < 3; ++i) {
        switch (joint._angularMotion[i]) {
        case JointMotion::Locked:
            constraint->setLimit(3 + i, 0, 0);
            break;
        case JointMotion::Limited: {
            // Bullet's y angle is only well defined inside ±90°.
            const float reach = i == 1 ? 85.0f : 180.0f;
            // Sorted before clamping, since a lower bound above the upper one would free the axis:
            // 40 and -20 on x become -20 to 40, and a y limit of 120 becomes -85 to 85.
            const float lo = std::clamp(std::min(low[i], high[i]), -reach, reach);
            const float hi = std::clamp(std::max(low[i], high[i]), -reach, reach);
            constraint->setLimit(3 + i, lo * Deg2Rad, hi * Deg2Rad);
            break;
        }
        case JointMotion::Free:
            constraint->setLimit(3 + i, 1, -1);
            break;
        }
    }
    // False leaves collisions between the two bodies to PairFilter, which reads the lists Link
    // fills.
    _world->addConstraint(constraint.get(), false);
    e.constraint = std::move(constraint);
    e.bodyA = a;
    e.bodyB = b;
    if (b >= 0) {
        Link(a, b);
    }
    bodyA.body->activate(true);
}

// Does nothing for an unbuilt joint. Otherwise it wakes both ends, since a body asleep in its
// joint would go on hanging there without it.
void PhysicsBackend::TearDownJoint(JointEntry& e)
{
    if (!e.constraint) {
        return;
    }
    _world->removeConstraint(e.constraint.get());
    e.constraint.reset();
    if (e.bodyB >= 0) {
        Unlink(e.bodyA, e.bodyB);
    }
    for (int s : {e.bodyA, e.bodyB}) {
        if (s >= 0 && _bodies[static_cast<std::size_t>(s)]->body) {
            _bodies[static_cast<std::size_t>(s)]->body->activate(true);
        }
    }
    e.bodyA = -1;
    e.bodyB = -1;
}

// Records the joint on both bodies and refreshes them, as a pair formed earlier is not filtered
// again by itself.
void PhysicsBackend::Link(int a, int b)
{
    _bodies[static_cast<std::size_t>(a)]->joined.push_back(b);
    _bodies[static_cast<std::size_t>(b)]->joined.push_back(a);
    QueueRefresh(_bodies[static_cast<std::size_t>(a)]->body.get());
    QueueRefresh(_bodies[static_cast<std::size_t>(b)]->body.get());
}

// Erases one occurrence per side, so of two joints between the same bodies the remaining one still
// keeps them from colliding.
void PhysicsBackend::Unlink(int a, int b)
{
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        auto& joined = _bodies[static_cast<std::size_t>(from)]->joined;
        if (auto it = std::find(joined.begin(), joined.end(), to); it != joined.end()) {
            joined.erase(it);
        }
        QueueRefresh(_bodies[static_cast<std::size_t>(from)]->body.get());
    }
}

// ---------------------------------------------------------------------------------------------------
// The step

void PhysicsBackend::Step(float dt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = _measure ? Clock::now() : Clock::time_point{};
    // Events of the last step that Dispatch has not taken are dropped.
    _events.clear();
    // The first flush attaches newcomers so the sync can compare them. The sync marks what changed
    // parent or scale, and the second flush settles that before body poses are copied.
    Flush();
    SyncColliders();
    Flush();
    SyncBodies();
    UpdateSoftLimits();
    const Clock::time_point simulating = _measure ? Clock::now() : Clock::time_point{};
    // One internal step of exactly dt: Bullet's own accumulator stays out of it.
    _world->stepSimulation(dt, 0);
    if (_measure) {
        _simulationSeconds += std::chrono::duration<double>(Clock::now() - simulating).count();
    }
    WriteBack();
    GatherContacts();
    if (_measure) {
        _stepSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
        ++_measuredSteps;
    }
}

// Turning it on starts the sums from zero; turning it off leaves them for Timing to read.
void PhysicsBackend::MeasureSteps(bool on)
{
    _measure = on;
    if (on) {
        _stepSeconds = 0.0;
        _simulationSeconds = 0.0;
        _measuredSteps = 0;
    }
}

// Totals, not averages: 0.5 s over 250 steps is 2 ms a step.
void PhysicsBackend::Timing(double& stepSeconds, double& simulationSeconds, std::uint64_t& steps) const
{
    stepSeconds = _stepSeconds;
    simulationSeconds = _simulationSeconds;
    steps = _measuredSteps;
}

// Finds colliders whose place, parent, layer or scale changed without a call saying so. A body's
// own scale is checked separately, because its colliders' hashed chains end below it.
void PhysicsBackend::SyncColliders()
{
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        BodyEntry& b = *_bodies[i];
        if (!b.body || !b.rigidbody) {
            continue;
        }
        const Vec3 scale = Abs(b.rigidbody->GetTransform().LossyScale());
        if (!(scale == b.scale)) {
            b.scale = scale;
            for (int s : b.solids) {
                MarkCollider(s);
            }
            for (int s : b.triggers) {
                MarkCollider(s);
            }
        }
    }

    // Only colliders below a transform that changed can have moved; they are looked at in slot order,
    // as a walk over every collider would.
    Transform::TakeMoved(_moved);
    _movedSlots.clear();
    for (const Handle<SceneObject>& moved : _moved) {
        if (const SceneObject* object = moved.Get()) {
            GatherMoved(*object);
        }
    }
    // A collider can be reached from several moved ancestors, so duplicates go.
    std::sort(_movedSlots.begin(), _movedSlots.end());
    _movedSlots.erase(std::unique(_movedSlots.begin(), _movedSlots.end()), _movedSlots.end());
    for (int slot : _movedSlots) {
        SyncCollider(slot);
    }
}

// Flags the transforms whose changes matter to a collider. GatherMoved goes down only through
// watched children, so a link left out here would hide the collider from moves higher up.
void PhysicsBackend::WatchChain(const Transform& from, const Transform* stop) const
{
    // Its own transform for the layer (a collider on its body's object has no chain of its own).
    const_cast<Transform&>(from).Watch(false);
    for (const Transform* t = &from; t && t != stop; t = t->Parent()) {
        const_cast<Transform*>(t)->Watch(true);
    }
}

void PhysicsBackend::GatherMoved(const SceneObject& object)
{
    const Engine::World& world = Engine::World::Current();
    for (const auto& component : object.Components()) {
        const auto* collider = world.As<Collider>(*component);
        if (collider && collider->_slot >= 0 && _colliders[static_cast<std::size_t>(collider->_slot)]->collider == collider) {
            _movedSlots.push_back(collider->_slot);
        }
    }
    const Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        const Transform& child = t.GetChild(i);
        if (child.Watched()) {
            GatherMoved(child.GetSceneObject());
        }
    }
}

// Compares a collider with what its entry remembers and does the least that brings it up to date:
// new layer bits, a moved object or child, or a full reattach by marking it.
void PhysicsBackend::SyncCollider(int slot)
{
    ColliderEntry& c = *_colliders[static_cast<std::size_t>(slot)];
    // A queued collider is reattached by the next flush, which reads all of this afresh.
    if (!c.collider || !c.attached || c.queued) {
        return;
    }
    const SceneObject& object = c.collider->GetSceneObject();
    if (object.Layer() != c.layer) {
        c.layer = object.Layer();
        if (c.object) {
            c.tag.layers = LayerBit(c.layer);
            c.tag.collidesWith = _matrix[static_cast<std::size_t>(c.layer)];
            QueueRefresh(c.object.get());
        } else {
            // A solid has no object of its own, so its body's union of layers is worked out again.
            BodyEntry& b = *_bodies[static_cast<std::size_t>(c.body)];
            UpdateBodyTag(b);
            QueueRefresh(b.body.get());
        }
    }

    const Transform& t = object.GetTransform();
    BodyEntry* body = c.body >= 0 ? _bodies[static_cast<std::size_t>(c.body)].get() : nullptr;
    std::uint64_t structure = 0, pose = 0;
    bool reached = false;
    Chain(t, body ? &body->rigidbody->GetTransform() : nullptr, structure, pose, reached);
    // `!reached` means the body is no longer among its parents.
    if (structure != c.structure || !reached) {
        // Moved to another parent: it may belong to another body now.
        MarkCollider(slot);
        return;
    }
    if (pose == c.pose) {
        return;
    }
    c.pose = pose;
    // The shape was built for one scale, so a new scale needs a new shape.
    if (!(Abs(t.LossyScale()) == c.scale)) {
        MarkCollider(slot);
        return;
    }
    if (!body) {
        c.object->setWorldTransform(ToBullet(t.TransformPoint(ShapeFactory::Center(*c.collider)), t.Rotation()));
        _world->updateSingleAabb(c.object.get());
        return;
    }
    c.local = LocalPose(*c.collider, *body);
    if (c.trigger) {
        return; // placed with its body below
    }
    if (c.child >= 0) {
        // The last argument has the compound recompute its bounds. The body is woken because it
        // may no longer rest on anything.
        body->compound->updateChildTransform(c.child, c.local, true);
        body->body->activate(true);
    } else {
        // A lone solid has no child pose to edit, and once off the identity it needs the compound.
        MarkRebuild(c.body);
    }
}

// Copies transforms into Bullet right before the step. A kinematic body follows its transform
// every time; a dynamic one is moved only when its transform is not where WriteBack left it.
void PhysicsBackend::SyncBodies()
{
    for (auto& entry : _bodies) {
        BodyEntry& b = *entry;
        if (!b.body || !b.rigidbody) {
            continue;
        }
        btRigidBody& body = *b.body;
        const Transform& t = b.rigidbody->GetTransform();
        const Vec3 position = t.Position();
        const Quat rotation = t.Rotation();
        if (b.kinematic) {
            // Bullet works out the body's velocity from this move when the step begins.
            body.setWorldTransform(ToBullet(position, rotation));
        } else {
            if (!(position == b.writtenPosition) || !(rotation == b.writtenRotation)) {
                // Game code placed a dynamic body: it starts from there.
                const btTransform pose = ToBullet(position, rotation);
                body.setWorldTransform(pose);
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
                b.writtenPosition = position;
                b.writtenRotation = rotation;
            }
            b.velocityBefore = body.getLinearVelocity();
            b.spinBefore = body.getAngularVelocity();
        }
        for (int s : b.triggers) {
            ColliderEntry& c = *_colliders[static_cast<std::size_t>(s)];
            // Comes after the body, as it uses the pose the body has just been given.
            c.object->setWorldTransform(body.getWorldTransform() * c.local);
        }
    }
}

// The world (-1), a slot without a Bullet body and a kinematic body all count: no spring can move
// them.
bool PhysicsBackend::Immovable(int body) const
{
    return body < 0 || !_bodies[static_cast<std::size_t>(body)]->body || _bodies[static_cast<std::size_t>(body)]->kinematic;
}

void PhysicsBackend::UpdateSoftLimits()
{
    for (auto& entry : _joints) {
        JointEntry& e = *entry;
        if (!e.constraint || !(e.soft[0] || e.soft[1] || e.soft[2])) {
            continue;
        }
        // Between bodies that nothing pushes (a laid Spirel's kinematic rings) the spring moves
        // nothing; it is worked out again at the first step after a body turns dynamic.
        if (Immovable(e.bodyA) && Immovable(e.bodyB)) {
            continue;
        }
        // The offsets would otherwise be those of the last solve, not of the poses SyncBodies just
        // set.
        e.constraint->calculateTransforms();
        for (int i = 0; i < 3; ++i) {
            if (!e.soft[i]) {
                continue;
            }
            const btScalar offset = e.constraint->getRelativePivotPosition(i);
            if (offset > e.limit || offset < -e.limit) {
                // With a limit of 0.1 and an offset of 0.15 the spring rests at 0.1 and pulls
                // across 0.05; at -0.15 it rests at -0.1. Resting at the limit rather than at zero
                // lets the force grow from nothing.
                e.constraint->setEquilibriumPoint(i, offset > 0 ? e.limit : -e.limit);
                e.constraint->enableSpring(i, true);
            } else {
                e.constraint->enableSpring(i, false);
            }
        }
    }
}

// Hands the simulated poses to the scene. Kinematic bodies are left out because for them the
// transform is the source.
void PhysicsBackend::WriteBack()
{
    for (auto& entry : _bodies) {
        BodyEntry& b = *entry;
        if (!b.body || !b.rigidbody || b.kinematic) {
            continue;
        }
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = b.rigidbody->GetTransform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
        // Read back, so rounding through a parent's transform is not taken for a move next step.
        b.writtenPosition = t.Position();
        b.writtenRotation = t.Rotation();
        for (int s : b.triggers) {
            ColliderEntry& c = *_colliders[static_cast<std::size_t>(s)];
            // Triggers are separate objects and do not follow the body by themselves.
            c.object->setWorldTransform(pose * c.local);
        }
    }
}

// Finds the collider behind one side of a contact. The tag's own collider goes first, because the
// index is a child number only for a compound; for a triangle mesh it is a triangle.
int PhysicsBackend::ColliderSlot(const ProxyTag& tag, int child) const
{
    if (tag.collider >= 0) {
        return tag.collider;
    }
    if (tag.body < 0) {
        return -1;
    }
    const auto& solids = _bodies[static_cast<std::size_t>(tag.body)]->solids;
    return child >= 0 && static_cast<std::size_t>(child) < solids.size() ? solids[static_cast<std::size_t>(child)] : -1;
}

// Null for a slot out of range, and also for a collider that has left but is not flushed yet.
Collider* PhysicsBackend::ColliderAt(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < _colliders.size() ? _colliders[static_cast<std::size_t>(slot)]->collider
                                                                          : nullptr;
}

Rigidbody* PhysicsBackend::BodyOfSlot(int slot) const
{
    const int body = slot >= 0 && static_cast<std::size_t>(slot) < _colliders.size()
                         ? _colliders[static_cast<std::size_t>(slot)]->body
                         : -1;
    return body >= 0 ? _bodies[static_cast<std::size_t>(body)]->rigidbody : nullptr;
}

int PhysicsBackend::LayerOfSlot(int slot) const
{
    return slot >= 0 && static_cast<std::size_t>(slot) < _colliders.size() ? _colliders[static_cast<std::size_t>(slot)]->layer
                                                                          : -1;
}

// Velocity at a world point carried by the collider's body, linear plus spin × arm: turning at 2
// rad/s about y, a point 1 m along x moves at (0, 0, -2). Static colliders give zero. The slot
// must be valid.
Vec3 PhysicsBackend::VelocityAt(int slot, Vec3 point) const
{
    const int body = _colliders[static_cast<std::size_t>(slot)]->body;
    if (body < 0) {
        return Vec3::Zero;
    }
    const BodyEntry& b = *_bodies[static_cast<std::size_t>(body)];
    // A kinematic body's velocity comes from this step's move; a dynamic one's from before the push.
    const btVector3 linear = b.kinematic ? b.body->getLinearVelocity() : b.velocityBefore;
    const btVector3 angular = b.kinematic ? b.body->getAngularVelocity() : b.spinBefore;
    const btVector3 arm = ToBullet(point) - b.body->getWorldTransform().getOrigin();
    return FromBullet(linear + angular.cross(arm));
}

// Feeds the touching contact points to the tracker, then turns the samples it hands back into
// events. Slots become handles here, since a slot may have changed hands by the time of Dispatch.
void PhysicsBackend::GatherContacts()
{
    _tracker.Begin();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold while only the bounds overlap.
        if (points == 0) {
            continue;
        }
        const ProxyTag* ta = TagOf(m->getBody0());
        const ProxyTag* tb = TagOf(m->getBody1());
        if (!ta || !tb) {
            continue;
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            const int a = ColliderSlot(*ta, point.m_index0);
            const int b = ColliderSlot(*tb, point.m_index1);
            if (a < 0 || b < 0 || a == b) {
                continue;
            }
            const ColliderEntry& ca = *_colliders[static_cast<std::size_t>(a)];
            const ColliderEntry& cb = *_colliders[static_cast<std::size_t>(b)];
            if (!ca.collider || !cb.collider) {
                continue;
            }
            const float reach = (ca.trigger || cb.trigger) ? 0.0f : TouchSlop;
            // Bullet also keeps points that are still apart, with a positive distance; overlap is
            // negative. At 0.005 m two solids count as touching, a trigger does not.
            if (point.getDistance() > reach) {
                continue;
            }
            // The bodies may have been paired for the sake of other solids, so this pair of
            // colliders is checked by itself.
            if ((_matrix[static_cast<std::size_t>(ca.layer)] & LayerBit(cb.layer)) == 0) {
                continue;
            }
            // Midway between the two surfaces, which lie apart by the overlap or gap.
            const Vec3 where = FromBullet((point.m_positionWorldOnA + point.m_positionWorldOnB) * btScalar(0.5));
            _tracker.Add(ca.token, a, cb.token, b, where, FromBullet(point.m_normalWorldOnB), point.getDistance());
        }
    }
    _tracker.Finish([&](const ContactSample& s) {
        const ColliderEntry& a = *_colliders[static_cast<std::size_t>(s.first)];
        const ColliderEntry& b = *_colliders[static_cast<std::size_t>(s.second)];
        ContactEvent e;
        e.a = a.handle;
        e.b = b.handle;
        if (a.body >= 0) {
            e.bodyA = _bodies[static_cast<std::size_t>(a.body)]->handle;
        }
        if (b.body >= 0) {
            e.bodyB = _bodies[static_cast<std::size_t>(b.body)]->handle;
        }
        e.trigger = a.trigger || b.trigger;
        e.point = s.point;
        e.normal = s.normal;
        e.velocityA = VelocityAt(s.first, s.point);
        e.velocityB = VelocityAt(s.second, s.point);
        _events.push_back(e);
    });
}

// Tells both colliders of each event, A first. It works from handles because a handler may disable
// or destroy either collider, in this event or a later one.
void PhysicsBackend::Dispatch()
{
    // Handlers may query the world (which flushes) but never step it, so the list holds still.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const ContactEvent& e = _events[i];
        auto live = [&](Collider* c) { return c && c->IsActiveAndEnabled(); };
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!live(a) || !live(b)) {
            continue;
        }
        if (e.trigger) {
            _dispatch.TriggerEnter(*a, e.bodyA.Get(), *b);
        } else {
            Collision hit{a, b, e.bodyB.Get(), e.point, e.normal, e.velocityB - e.velocityA};
            _dispatch.CollisionEnter(*a, e.bodyA.Get(), hit);
        }
        // A's handler has run since, so both are looked up again; B hears nothing if either is
        // gone or disabled by now.
        a = e.a.Get();
        b = e.b.Get();
        if (!live(a) || !live(b)) {
            continue;
        }
        if (e.trigger) {
            _dispatch.TriggerEnter(*b, e.bodyB.Get(), *a);
        } else {
            // Mirrored for B, with normal and relative velocity reversed. When a ball falling at 3
            // m/s is A and still ground is B, the ball gets +3 on y and the ground -3.
            Collision hit{b, a, e.bodyA.Get(), e.point, -e.normal, e.velocityA - e.velocityB};
            _dispatch.CollisionEnter(*b, e.bodyB.Get(), hit);
        }
    }
    _events.clear();
}

} // namespace Engine
