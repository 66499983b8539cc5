// One physics step of a busy stretch of staircase: 60 kinematic rings flipping down 300 stair boxes
// past 40 pickup triggers. The same scene runs through the platform and through a bare Bullet world
// built here with the same shapes and pair rules, so the platform's cost over Bullet's own step shows
// in one run. Both count heap allocations per step (C++ new and Bullet's own allocator).

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>


namespace {

using Engine::Quat;
using Engine::Vec3;

constexpr int Rings = 60;
constexpr int Columns = 20;
constexpr int Rows = 15;
constexpr int Triggers = 40;
constexpr float FixedStep = 0.02f;
constexpr int Period = 200; // the rings' paths repeat every 200 steps
// The height of 0.3 is repeated as literals in StairTop (0.3 drop per row, 0.15 half height) and
// in Stair, so a change here must be carried into both.
const Vec3 StairSize{0.9f, 0.3f, 0.9f};
constexpr float RingRadius = 0.3f;
constexpr float RingTube = 0.05f;
constexpr float TriggerRadius = 0.3f;

float StairTop(int row) { return -0.3f * static_cast<float>(row) + 0.15f; }

// Walks the grid row by row: index 47 is column 7 of row 2, a box centred at x -2.5, y -0.6, z 2.
// Centres lie 1 m apart and the boxes are 0.9 wide, so neighbours leave a gap of 0.1 and don't
// touch.
Vec3 Stair(int index)
{
    const int column = index % Columns;
    const int row = index / Columns;
    return {static_cast<float>(column) - 9.5f, StairTop(row) - 0.15f, static_cast<float>(row)};
}

Vec3 Pickup(int index)
{
    // The 40 pickups fill two rows: indices 0 to 19 hang over row 2, 20 to 39 over row 8. A centre
    // 0.5 above the tread with radius 0.3 leaves 0.2 free beneath, within reach of a passing ring.
    const int row = 2 + (index / Columns) * 6;
    return {static_cast<float>(index % Columns) - 9.5f, StairTop(row) + 0.5f, static_cast<float>(row)};
}

// Each ring tumbles end over end down the stairs, its low point dipping into the treads.
void RingPose(int ring, int step, Vec3& position, Quat& rotation)
{
    // 7 shares no factor with 200, so the 60 rings all hold different phases and their contacts
    // spread over the period instead of falling in the same steps.
    const int phase = (step + ring * 7) % Period;
    const float z = static_cast<float>(ring / Columns) * 4.0f + 4.0f * static_cast<float>(phase) / Period;
    // Rounds z to the nearest row, since a stair is centred on a whole z. The furthest ring gets
    // to 11.98, row 12, so the clamp only matters if the path is made longer or the staircase
    // shorter.
    const int row = std::min(static_cast<int>(z + 0.5f), Rows - 1);
    // 200 phases of 9 degrees make five whole turns, and the graze below makes four whole waves,
    // so only z jumps when the phase wraps. A new Period has to keep both whole.
    const float angle = static_cast<float>(phase) * 9.0f;
    // Lowest point of the turned ring just above or just below the tread: contacts begin and end.
    const float reach = RingRadius * std::fabs(std::sin(angle * Engine::Deg2Rad)) + RingTube;
    const float graze = 0.04f * std::sin(static_cast<float>(phase) * 2.0f * Engine::Pi / 50.0f);
    // Ring 25 at step 30 has phase 5: z is 4.1, row 4 (top -1.05), angle 45, reach 0.262 and graze
    // 0.024, which puts it at x -4.5, y -0.764.
    position = {static_cast<float>(ring % Columns) - 9.5f, StairTop(row) + reach + graze, z};
    rotation = Quat::AngleAxis(angle, Vec3::Right);
}

// ---- The platform ---------------------------------------------------------------------------------

std::size_t g_enters = 0;

// Hears the ring's enters, as the game's ring does.
class EnterCounter : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::Collider&) override { ++g_enters; }
    void OnCollisionEnter(const Engine::Collision&) override { ++g_enters; }
};

struct PlatformScene {
    Engine::Runtime runtime;
    // Borrowed pointers, kept so that Step can move the rings without looking them up.
    std::vector<Engine::Transform*> rings;
    int step = 0;

    PlatformScene()
    {
        using namespace Engine;
        for (int i = 0; i < Columns * Rows; ++i) {
            SceneObject& stair = SceneObject::Create("Stair");
            stair.GetTransform().SetPosition(Stair(i));
            stair.AddComponent<BoxCollider>().SetSize(StairSize);
        }
        for (int i = 0; i < Triggers; ++i) {
            SceneObject& pickup = SceneObject::Create("Pickup");
            pickup.GetTransform().SetPosition(Pickup(i));
            SphereCollider& sphere = pickup.AddComponent<SphereCollider>();
            sphere.SetRadius(TriggerRadius);
            sphere.SetIsTrigger(true);
        }
        const auto torus = std::make_shared<const Mesh>(Mesh::Torus(RingRadius, RingTube));
        for (int i = 0; i < Rings; ++i) {
            SceneObject& ring = SceneObject::Create("Ring");
            ring.AddComponent<Rigidbody>().SetIsKinematic(true);
            ring.AddComponent<MeshCollider>().SetMesh(torus);
            ring.AddComponent<EnterCounter>();
            rings.push_back(&ring.GetTransform());
        }
        // One whole period runs untimed, so each pose met in the timed steps has been met before.
        for (int i = 0; i < Period; ++i) {
            Step();
        }
    }

    void Step()
    {
        Vec3 position;
        Quat rotation;
        for (int i = 0; i < Rings; ++i) {
            RingPose(i, step, position, rotation);
            // Poses are set before the step so that it works on this step's positions.
            rings[static_cast<std::size_t>(i)]->SetPosition(position);
            rings[static_cast<std::size_t>(i)]->SetRotation(rotation);
        }
        ++step;
        Engine::PhysicsWorld& physics = runtime.Physics();
        physics.StepPhysics(FixedStep);
        // Timed as part of the step; the bare world has no counterpart to it.
        physics.DispatchContacts();
    }
};

// ---- Bare Bullet ----------------------------------------------------------------------------------

// The platform's pair rules: static with static never; everything else pairs (all layers collide).
struct BarePairRules : btOverlapFilterCallback {
    // Once installed, this callback replaces Bullet's own group and mask test. User index 1 marks
    // a static; the rings carry 0, so ring against ring pairs too.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->getUserIndex() == 1 && ob->getUserIndex() == 1);
    }
};

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }

// The order of the members matters: the world is given the addresses of the four above it, which
// must be built before it and outlive it.
struct BareScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    BarePairRules rules;
    // Bullet takes half extents, where the platform's SetSize is given the full size.
    btBoxShape stairShape{ToBt(StairSize * 0.5f)};
    btSphereShape triggerShape{TriggerRadius};
    std::unique_ptr<btConvexHullShape> ringShape;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> rings;
    int step = 0;

    BareScene()
    {
        world.getPairCache()->setOverlapFilterCallback(&rules);
        // Bullet then refreshes bounds only for active objects. With the statics put to sleep
        // below, the 340 stairs and triggers cost no bounds update in a step.
        world.setForceUpdateAllAabbs(false);
        stairShape.setMargin(0.04f);
        auto addStatic = [&](btCollisionShape* shape, Vec3 where, int flags) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape);
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(where)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
            object->setActivationState(ISLAND_SLEEPING);
            // Shape, transform and index must be set before the object is added: adding computes
            // its bounds and may already ask the pair rules about it.
            object->setUserIndex(1);
            world.addCollisionObject(object.get());
            // The world keeps only a raw pointer; this list owns the object.
            statics.push_back(std::move(object));
        };
        for (int i = 0; i < Columns * Rows; ++i) {
            addStatic(&stairShape, Stair(i), 0);
        }
        for (int i = 0; i < Triggers; ++i) {
            // Overlaps are still found, but no push results from them.
            addStatic(&triggerShape, Pickup(i), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }

        // The same hull the platform builds for a ring.
        ringShape = std::make_unique<btConvexHullShape>();
        for (Vec3 corner : Engine::Mesh::Torus(RingRadius, RingTube).HullPoints()) {
            // False puts off the bounds update, which the recalculation after the loop does once
            // for all points.
            ringShape->addPoint(ToBt(corner), false);
        }
        ringShape->recalcLocalAabb();
        ringShape->setMargin(0.005f);
        for (int i = 0; i < Rings; ++i) {
            // Without a motion state, the transform that Step writes is the one Bullet uses.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ringShape.get());
            auto ring = std::make_unique<btRigidBody>(info);
            // Zero mass makes Bullet flag the body static, so that flag is cleared before the
            // kinematic one is set.
            ring->setCollisionFlags((ring->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            // Writing a transform doesn't wake a body. A ring that fell asleep would keep stale
            // bounds, as only active objects are refreshed.
            ring->forceActivationState(DISABLE_DEACTIVATION);
            ring->setUserIndex(0);
            world.addRigidBody(ring.get());
            rings.push_back(std::move(ring));
        }
        for (int i = 0; i < Period; ++i) {
            Step();
        }
    }

    // The lists are declared after the world and so are destroyed first. Without these removals
    // the world's destructor would walk over freed objects.
    ~BareScene()
    {
        for (auto& ring : rings) {
            world.removeRigidBody(ring.get());
        }
        for (auto& object : statics) {
            world.removeCollisionObject(object.get());
        }
    }

    void Step()
    {
        Vec3 position;
        Quat rotation;
        for (int i = 0; i < Rings; ++i) {
            RingPose(i, step, position, rotation);
            rings[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBt(position)));
        }
        ++step;
        // Zero substeps makes Bullet take exactly one step of the given length. Its default would
        // split time into 1/60 s steps, so a call of 0.02 s would run sometimes one and sometimes
        // two.
        world.stepSimulation(FixedStep, 0);
    }
};

template <class Scene>
void RunSteps(benchmark::State& state)
{
    Scene scene;
    // Read after the scene is built, which leaves its construction and warm-up out of the counts.
    const std::size_t allocationsBefore = Bench::Allocations();
    const std::size_t entersBefore = g_enters;
    for (auto _ : state) {
        scene.Step();
    }
    const auto perStep = [&](std::size_t count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    state.counters["allocs/step"] = perStep(Bench::Allocations() - allocationsBefore);
    // Only EnterCounter raises this count, so the bare world reports 0.
    state.counters["enters/step"] = perStep(g_enters - entersBefore);
}

void PlatformStep(benchmark::State& state) { RunSteps<PlatformScene>(state); }
void BareBulletStep(benchmark::State& state) { RunSteps<BareScene>(state); }

BENCHMARK(PlatformStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
