/*
 * Drives one Spirel through reset, launch, further steps, stopping, collapse and respawn, and
 * checks its state, end points and rings after each. A small component stands in for the racer: it
 * hosts the flip routine and passes each physics step on to the Spirel once it has been given one.
 * A reset must come before anything that touches the rings or the movement. The settings object is
 * shared between fixture and Spirel, so tests both set it up and read the current step from it.
 */
#include "ContentSetup.h"
#include "SetFields.h"

#include "core/pools/Pool.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SpirelTest {
namespace {

using Engine::Vec3;
using Game::Spirel;
using Game::SpirelState;

// Checks each axis against the tolerance by itself, not the distance between the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Hosts the flip routine; lays the rings once per physics step when asked to, as the racer does.
class Racer : public Engine::Component {
public:
    // Null until a test hands one over, so physics steps before that leave the rings alone.
    Spirel* spirel = nullptr;

protected:
    void FixedUpdate() override
    {
        if (spirel) {
            spirel->Update(GetTransform().Forward(), GetTransform().Up());
        }
    }
};

/// One Spirel on a short platform of stair layer, flipping 0.25 per frame.
class SpirelController : public ::testing::Test {
protected:
    ContentSetup content;
    Engine::Runtime runtime;
    Nimbra::Pool& pool = Nimbra::Pool::Create(Engine::Resources::Load<Engine::ObjectTemplate>("spirel/Ring"), 0, "Rings");
    Racer& racer = Engine::SceneObject::Create("Racer").AddComponent<Racer>();
    // Made before the Spirel, which takes it in its constructor. The fields set later in the
    // fixture's constructor reach the Spirel through this same object.
    std::shared_ptr<Game::SpirelSettings> settings = std::make_shared<Game::SpirelSettings>();
    Spirel spirel{settings, Engine::Rgba::White};
    const Engine::LayerSet safe = Engine::LayerSet::FromLayers({Layers::Stairs});
    std::vector<std::string> deaths;
    int stepsFinished = 0;

    SpirelController()
    {
        // A single key makes the curve constant, so the flip advances by 0.25 whatever the time,
        // and four frames cover a whole flip.
        SetFields(*settings, R"({ "_animationTimeCurve": [[0, 0.25]] })");
        Engine::SceneObject& platform = Engine::SceneObject::Create("Platform");
        platform.SetLayer(Layers::Stairs);
        platform.GetTransform().SetPosition({0, -0.2f, 0});
        // The top is at y 0 and the platform ends at z 1.5, so the first front end, at z 2,
        // already lies beyond it.
        platform.AddComponent<Engine::BoxCollider>().SetSize({2, 0.4f, 3});
        // Set before any test calls Reset, because the rings keep the callbacks they get at the
        // first one.
        spirel.OnRingDeath = [this](Engine::SceneObject& other, Game::SpirelRing&) { deaths.push_back(other.Name()); };
    }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }
    void Reset() { spirel.ResetComponent({0, 0, 0}, Vec3::Forward, Vec3::Up, racer, pool, Game::PlayerType::Player, safe); }
    void Launch()
    {
        spirel.Launch(0.02f, Vec3::Forward, Vec3::Up, safe, racer);
        // From here on physics steps reach the Spirel. Tests that need this without a launch set
        // the pointer themselves.
        racer.spirel = &spirel;
    }
    void UpdateMovement(bool playEffects, bool moveNext)
    {
        spirel.UpdateMovement(playEffects, moveNext, 0.02f, Vec3::Forward, Vec3::Up, safe, racer);
    }
    Game::SpirelRing& Ring(std::size_t i) { return *spirel.Animation()->ActiveRing(i); }
    std::size_t RingCount() { return spirel.Animation()->ActiveRings().size(); }
};

TEST_F(SpirelController, ResetLaysTheRingsOnceFromTheStartToOneStepAheadStanding)
{
    Reset();
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Fixed);
    EXPECT_FALSE(spirel.Animation()->Enabled());
    ASSERT_EQ(RingCount(), 11u);
    ExpectNear(spirel.StartPoint(), {0, 0, 0});
    ExpectNear(spirel.EndPoint(), {0, 0, 2});
    EXPECT_LT(Engine::Distance(Ring(0).GetTransform().Position(), spirel.StartPoint()), 0.1f);
    EXPECT_LT(Engine::Distance(Ring(10).GetTransform().Position(), spirel.EndPoint()), 0.1f);
    // Physics steps do not lay them again until launch.
    racer.spirel = &spirel;
    // Pushing a ring out of place by hand reveals whether it is laid again: it stays at 5, 5, 5
    // only if nothing lays it.
    Ring(5).GetTransform().SetPosition({5, 5, 5});
    Frame(3);
    ExpectNear(Ring(5).GetTransform().Position(), {5, 5, 5});
}

TEST_F(SpirelController, OnlyBegunStepsCallTheStepFinishedCallbackOnceTheFlipRuns)
{
    Reset();
    spirel.Launch(0.02f, Vec3::Forward, Vec3::Up, safe, racer, [this] { ++stepsFinished; });
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
    EXPECT_EQ(stepsFinished, 0);
    Frame(2);

    float timeSeen = -1.0f;
    // Holds a reference to the local timeSeen, so it must be replaced before the test body ends,
    // as the empty callback below does.
    spirel.ChangeStepFinishedCallback([&] {
        ++stepsFinished;
        timeSeen = spirel.Movement()->Time();
    });
    UpdateMovement(false, true);
    // A count of 1 also shows that the callback given to Launch was not called during the two
    // frames before.
    EXPECT_EQ(stepsFinished, 1);
    // The callback runs inside UpdateMovement, after the flip's first advance, so it sees 0.25 and
    // not 0. No frame is needed in between.
    EXPECT_FLOAT_EQ(timeSeen, 0.25f);
    UpdateMovement(false, true);
    EXPECT_EQ(stepsFinished, 2);
    spirel.ChangeStepFinishedCallback({});
    UpdateMovement(false, true);
    EXPECT_EQ(stepsFinished, 2);
}

TEST_F(SpirelController, NextStepMovesTheRearEndUpWhileARestartRetakesTheSameStep)
{
    struct Case {
        bool moveNext;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.moveNext);
        Reset();
        Launch();
        Frame(4); // the flipping end now sits on the target, one step past the front end
        const Vec3 rear = spirel.StartPoint(), front = spirel.EndPoint();
        ExpectNear(spirel.TargetPoint(), front + Vec3{0, 0, 2});
        // Moving on makes the old front end the new rear end; a restart leaves both ends where
        // they were.
        UpdateMovement(!c.moveNext, c.moveNext);
        EXPECT_EQ(spirel.SpirelState(), SpirelState::Moving);
        ExpectNear(spirel.StartPoint(), c.moveNext ? front : rear);
        // A new front end is where the flipping end came down: on the platform's top, z = 4 lies beyond
        // it, so the search found nothing and kept the height.
        ExpectNear(spirel.EndPoint(), c.moveNext ? Vec3{0, 0.1f, 4} : front);
        // Time already stands at 0.25, but the moved point is still on the new start.
        ExpectNear(spirel.MovedPoint(), spirel.StartPoint());
        EXPECT_FLOAT_EQ(spirel.Movement()->Time(), 0.25f);
    }
}

TEST_F(SpirelController, DestroyedCollapsesWithoutAFlipAndStaysDownUntilRespawn)
{
    Reset();
    // Set without a launch, so physics steps do reach the Spirel; the rings can only fall if it
    // then leaves them alone.
    racer.spirel = &spirel;
    spirel.Stop(racer, true, SpirelState::Destroyed);
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Destroyed);
    EXPECT_FALSE(spirel.Animation()->Enabled());
    // A copy of the handles, since the respawn replaces the active rings and these are checked
    // afterwards.
    std::vector<Engine::Handle<Game::SpirelRing>> collapsed = spirel.Animation()->ActiveRings();
    for (const auto& ring : collapsed) {
        EXPECT_FALSE(ring->Body()->IsKinematic());
    }
    const Vec3 before = Ring(5).GetTransform().Position();
    Frame(30);
    EXPECT_LT(Ring(5).GetTransform().Position().y, before.y - 0.05f); // fell under gravity, not re-laid

    spirel.Respawn(Vec3::Forward, Vec3::Up, racer, safe, 3.0f);
    // Respawning lays fresh rings but does not change the state, so code that waits for a new
    // state must not rely on this call.
    EXPECT_EQ(spirel.SpirelState(), SpirelState::Destroyed);
    EXPECT_TRUE(spirel.Animation()->Enabled());
    EXPECT_FLOAT_EQ(settings->CurrentStep(), 3.0f);
    // The step of 3 gives 16 rings, where the reset's step of 2 gave 11.
    ASSERT_EQ(RingCount(), 16u);
    Frame();
    for (const auto& ring : collapsed) {
        EXPECT_FALSE(ring.Get()); // the old rings went with the pool's contents
    }
    for (std::size_t i = 0; i < RingCount(); ++i) {
        EXPECT_TRUE(Ring(i).Body()->IsKinematic()) << i;
    }
}

TEST_F(SpirelController, StandingStillKeepsTheRingsLaid)
{
    Reset();
    Launch();
    Frame(2);
    spirel.Stop(racer, true, SpirelState::Fixed);
    EXPECT_FALSE(spirel.Movement()->IsMoving());
    EXPECT_TRUE(spirel.Animation()->Enabled());
    // The opposite of the collapse: the flip has stopped but laying is still on, so a displaced
    // ring is put back on the curve.
    Ring(5).GetTransform().SetPosition({5, 5, 5});
    Frame(2);
    EXPECT_GT(Engine::Distance(Ring(5).GetTransform().Position(), {5, 5, 5}), 1.0f);
}

TEST_F(SpirelController, RaisingTheMaximumBelowTheStepKeepsTheStep)
{
    Reset();
    spirel.ChangeStep(5.0f);
    // Takes the value as given, even below the current step, so the step can stand above the
    // maximum: 5 against 4.
    spirel.IncreaseMaxStep(4.0f);
    EXPECT_FLOAT_EQ(settings->CurrentMaxStep(), 4.0f);
    EXPECT_FLOAT_EQ(settings->CurrentStep(), 5.0f);
    spirel.DecreaseMaxStep(3.0f);
    EXPECT_FLOAT_EQ(settings->CurrentMaxStep(), 3.0f);
    // The limit is applied when a step is asked for: 5 against a maximum of 3 gives 3.
    spirel.ChangeStep(5.0f);
    EXPECT_FLOAT_EQ(settings->CurrentStep(), 3.0f);
}

TEST_F(SpirelController, RingsKeepTheCallbacksTheyWereGivenAtTheFirstReset)
{
    Reset();
    // Assigned after the first reset, so it never reaches the rings, not even through the second
    // reset. A handler has to be in place before the first one.
    spirel.OnRingDeath = [this](Engine::SceneObject&, Game::SpirelRing&) { deaths.push_back("replaced"); };
    Reset();
    Engine::SceneObject& wall = Engine::SceneObject::Create("Wall");
    Ring(3).CallDeath(wall);
    EXPECT_EQ(deaths, (std::vector<std::string>{"Wall"}));
}

TEST_F(SpirelController, CastsReturnTheSurfacePointOrNothing)
{
    Frame(2); // the platform is in the physics world from the first step on
    struct Case {
        const char* name;
        Vec3 start;
        Engine::LayerSet layers;
        bool hit;
    };
    // The platform spans x -1 to 1, so a cast at x 5 misses it even with all layers allowed. The
    // last case starts right above it and fails on the layer alone.
    const Case cases[] = {
        {"above the platform", {0, 5, 0}, Engine::LayerSet::FromLayers({Layers::Stairs}), true},
        {"beside it", {5, 5, 0}, Engine::LayerSet::All(), false},
        {"on a layer not asked for", {0, 5, 0}, Engine::LayerSet::FromLayers({Layers::Walls}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ray = Spirel::CastRay(c.start, 10.0f, c.layers, Vec3::Down);
        const auto sphere = Spirel::CastSphere(c.start, 10.0f, c.layers, Vec3::Down, 0.2f);
        // Asserted so that the results can be dereferenced below.
        ASSERT_EQ(ray.has_value(), c.hit);
        ASSERT_EQ(sphere.has_value(), c.hit);
        if (c.hit) {
            ExpectNear(*ray, {0, 0, 0}, 1e-3f);
            // The sphere cast gives the point touched, at y 0, not the sphere's centre, which
            // would be 0.2 higher.
            ExpectNear(*sphere, {0, 0, 0}, 1e-3f);
        }
    }
}

} // namespace
} // namespace SpirelTest
