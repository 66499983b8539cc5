/*
 * Checks how an animation lays pooled rings along a Bezier curve, which rings report contacts and
 * when, and what becomes of rings that are collapsed, handed back or destroyed. The fixture builds
 * a real runtime, a pool on the game's ring template and an animation over that pool, and routes
 * the ring callbacks into one list of reports. Laying computes the points and places the rings
 * within the call, so layout tests read results without a frame. Tests of contacts and particles
 * have to run frames first.
 */
#include "ContentSetup.h"

#include "core/pools/Pool.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"
#include "spirel/SpirelRing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SpirelTest {
namespace {

using Engine::Vec3;
using Game::PlayerType;
using Game::SpirelAnimation;
using Game::SpirelRing;

// Compares axis by axis, so a failure shows which axis is off. The failure is reported inside this
// helper, which is why looping tests add SCOPED_TRACE with the case or index.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// One Spirel's rings on the game's ring template, with every ring report written down.
class SpirelRings : public ::testing::Test {
protected:
    // Members are built in the order declared: the pool loads its template from the content root
    // set here, and the animation draws on the pool. Moving one above what it needs breaks the
    // setup.
    ContentSetup content;
    Engine::Runtime runtime;
    Nimbra::Pool& pool = Nimbra::Pool::Create(Engine::Resources::Load<Engine::ObjectTemplate>("spirel/Ring"), 0, "Rings");
    SpirelAnimation animation{pool, Engine::Rgba{1, 0.5f, 0, 1}};

    struct Report {
        std::string kind;
        std::string other;
        // Null for "slowDown", whose callback passes neither an object nor a ring.
        SpirelRing* ring;
    };
    std::vector<Report> reports;

    // The flipping end leaves p1, swings over the resting end p4 and comes down on target, each 2
    // further along z. Its place in between is what tests pass as moved.
    const Vec3 p1{0, 0, 0};
    const Vec3 p4{0, 0, 2};
    const Vec3 target{0, 0, 4};

    SpirelRings()
    {
        // Builds one callback per report kind. The inner lambda copies the kind pointer, which
        // stays valid after the constructor because the kinds are string literals.
        auto note = [this](const char* kind) {
            return [this, kind](Engine::SceneObject& other, SpirelRing& ring) {
                reports.push_back({kind, other.Name(), &ring});
            };
        };
        animation.AddCallbacks(note("trigger"), note("collision"), note("death"), note("finish"),
                               [this] { reports.push_back({"slowDown", "", nullptr}); });
    }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
    }
    /// Frames until at least one physics step has run.
    void Step()
    {
        // Waits on the step counter instead of a fixed number of frames, since a frame need not
        // contain a physics step.
        const auto steps = Engine::Time::FixedStepCount();
        while (Engine::Time::FixedStepCount() == steps) {
            Frame();
        }
    }

    // Lays n + 1 rings. The flip time t and the flipping end's place moved are passed separately
    // and nothing here ties them together, so a test can hold the end still and vary only t.
    void Lay(int n, float t, Vec3 moved, float fill = 1.0f, float height = 1.0f)
    {
        animation.UpdatePoints(PlayerType::Bot, n, fill, height, t, p1, p4, moved, target);
    }
    // The index must be below ActiveRings().size(), which changes whenever n does.
    SpirelRing& Ring(std::size_t i) { return *animation.ActiveRing(i); }

    static Engine::SceneObject& Box(const std::string& name, Vec3 center, Vec3 size, int layer)
    {
        Engine::SceneObject& box = Engine::SceneObject::Create(name);
        box.SetLayer(layer);
        box.GetTransform().SetPosition(center);
        box.AddComponent<Engine::BoxCollider>().SetSize(size);
        return box;
    }
};

TEST_F(SpirelRings, LayoutHasOnePointPerRingPlusOneFromTauPointZeroOneToPointNineNine)
{
    struct Case {
        int n;
        float fill;
        std::vector<float> taus;
    };
    // Point i lies at 0.01 + i * fill / n, and the last one at 0.99. With n 4 and fill 0.5 the
    // spacing is 0.125, which gives 0.135, 0.26 and 0.385 and then a jump to 0.99. With n 1 only
    // the two ends remain.
    const Case cases[] = {
        {10, 1.0f, {0.01f, 0.11f, 0.21f, 0.31f, 0.41f, 0.51f, 0.61f, 0.71f, 0.81f, 0.91f, 0.99f}},
        {4, 0.5f, {0.01f, 0.135f, 0.26f, 0.385f, 0.99f}},
        {1, 1.0f, {0.01f, 0.99f}},
    };
    // At t = 0 the curve runs from the flipping end (on p1) to p4, its control points raised by the arc
    // height above p1 and p4 and pulled 0.2 towards each other.
    const Vec3 a = p1, c2{0, 1, 0.2f}, c3{0, 1, 1.8f}, b = p4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Lay(c.n, 0.0f, p1, c.fill);
        const auto& points = animation.Points();
        // Asserted, not expected: the loop below indexes both the points and the rings with the
        // same i.
        ASSERT_EQ(points.size(), c.taus.size());
        ASSERT_EQ(animation.ActiveRings().size(), c.taus.size());
        for (std::size_t i = 0; i < c.taus.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectNear(points[i].Position, Game::SpirelMovement::CalculateBezierPoint(a, c2, c3, b, c.taus[i]));
            ExpectNear(Ring(i).GetTransform().Position(), points[i].Position);
        }
        // The middle is taken at tau 0.5 whatever the fill, even where no ring lies: with fill 0.5
        // the rings skip from 0.385 to 0.99.
        ExpectNear(animation.MiddlePoint(), Game::SpirelMovement::CalculateBezierPoint(a, c2, c3, b, 0.5f));
    }
}

TEST_F(SpirelRings, RingZeroIsTheFlippingEndExceptAtTheMiddleOfTheFlip)
{
    struct Case {
        float t;
        Vec3 moved;
        bool ringZeroOnFrontEnd;
    };
    const Case cases[] = {
        {0.3f, {0, 1.5f, 1.2f}, false},
        // At exactly 0.5 the curve still starts at the flipping end, and is reversed all the same.
        {0.5f, {0, 2.0f, 2.0f}, true},
        {0.51f, {0, 2.0f, 2.04f}, false},
        {0.8f, {0, 1.0f, 3.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Lay(10, c.t, c.moved);
        const Vec3 first = animation.Points().front().Position;
        const Vec3 last = animation.Points().back().Position;
        const Vec3 ringZeroEnd = c.ringZeroOnFrontEnd ? p4 : c.moved;
        const Vec3 lastRingEnd = c.ringZeroOnFrontEnd ? c.moved : p4;
        // The end rings sit at tau 0.01 and 0.99, so they are near the curve's ends, not on them.
        // At t = 0 with height 1, ring zero is already 3 * 0.01 * 0.99 = 0.03 above p1.
        EXPECT_LT(Engine::Distance(first, ringZeroEnd), 0.1f);
        EXPECT_LT(Engine::Distance(last, lastRingEnd), 0.1f);
    }
}

TEST_F(SpirelRings, OnlyRingZerosLandingTriggerGoesLiveFromPointSix)
{
    struct Case {
        float t;
        bool live;
    };
    // 0.59 and 0.6 bracket the threshold, and 1.2 shows that running past the end of the flip does
    // not switch the trigger off.
    for (const Case& c : {Case{0.0f, false}, Case{0.59f, false}, Case{0.6f, true}, Case{1.2f, true}}) {
        SCOPED_TRACE(c.t);
        Lay(10, c.t, {0, 1, 3});
        const std::size_t last = animation.ActiveRings().size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Ring(i).Moved(), i == 0 && c.live);
            // Both end rings are triggers at every time tested, so being a trigger does not by
            // itself make a ring live.
            EXPECT_EQ(Ring(i).IsTrigger(), i == 0 || i == last);
        }
    }
    // Switching the laying on or off switches the live trigger off either way.
    for (bool enabled : {true, false}) {
        // Each pass lays again at 0.7 to make the trigger live, because the pass before has
        // switched it off.
        Lay(10, 0.7f, {0, 1, 3});
        ASSERT_TRUE(Ring(0).Moved());
        animation.SetEnabled(enabled);
        EXPECT_FALSE(Ring(0).Moved());
    }
}

TEST_F(SpirelRings, RingAxesRunAlongTheCurveTowardsItsEndButTheFirstOnesTowardsItsStart)
{
    Lay(10, 0.3f, {0, 1.5f, 1.2f});
    const auto& points = animation.Points();
    const std::size_t last = points.size() - 1;
    auto up = [&](std::size_t i) { return points[i].Rotation * Vec3::Up; };
    // Ring zero is turned the opposite way to the others: its axis points away from the next ring,
    // hence a dot product near -1.
    EXPECT_LT(Engine::Dot(up(0), (points[1].Position - points[0].Position).Normalized()), -0.9f);
    for (std::size_t i = 1; i < last; ++i) {
        SCOPED_TRACE(i);
        // An inner ring follows the line between its two neighbours, while the last ring has only
        // its predecessor to go by.
        EXPECT_GT(Engine::Dot(up(i), (points[i + 1].Position - points[i - 1].Position).Normalized()), 0.9f);
    }
    EXPECT_GT(Engine::Dot(up(last), (points[last].Position - points[last - 1].Position).Normalized()), 0.9f);
    // The ring objects carry those rotations.
    EXPECT_GT(Engine::Dot(Ring(3).GetTransform().Up(), up(3)), 0.9999f);
}

TEST_F(SpirelRings, ShrinkingReturnsTheLastRingsWithTheirCallbacksCleared)
{
    // Going from n 15 to n 10 takes the chain from 16 rings to 11, so indices 11 to 15 must go
    // back to the pool.
    Lay(15, 0.2f, {0, 1, 0.8f});
    ASSERT_EQ(animation.ActiveRings().size(), 16u);
    std::vector<SpirelRing*> before;
    for (std::size_t i = 0; i < 16; ++i) {
        before.push_back(&Ring(i));
    }
    Lay(10, 0.2f, {0, 1, 0.8f});
    ASSERT_EQ(animation.ActiveRings().size(), 11u);
    for (std::size_t i = 0; i < 11; ++i) {
        // The rings that stay are the same objects in the same order, moved to the new spacing.
        EXPECT_EQ(&Ring(i), before[i]) << i;
        ExpectNear(Ring(i).GetTransform().Position(), animation.Points()[i].Position);
    }
    // Far from the chain at x 20, so it touches nothing and serves only as the argument of the
    // calls below.
    Engine::SceneObject& wall = Box("Wall", {20, 0, 0}, Vec3::One, Layers::Walls);
    for (std::size_t i = 11; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(before[i]->GetSceneObject().ActiveSelf());
        EXPECT_TRUE(before[i]->IsTrigger());
        EXPECT_FALSE(before[i]->Moved());
        // Called directly on returned rings: a callback left in place would report for a chain the
        // ring no longer belongs to.
        before[i]->CallDeath(wall);
        before[i]->CallFinish(wall);
        before[i]->CallSlowDown();
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(pool.InactiveItems().size(), 5u);
    // A ring still laid reports.
    Ring(4).CallDeath(wall);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "death");
    EXPECT_EQ(reports[0].ring, &Ring(4));
}

TEST_F(SpirelRings, TakenRingsAreKinematicAndCollapsedRingsHangOnTheirPredecessor)
{
    // Seven rings, from n 6. While laid they are kinematic, so gravity does not pull them off the
    // points.
    Lay(6, 0.3f, {0, 1.5f, 1.2f});
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Ring(i).Body()->IsKinematic());
        EXPECT_FALSE(Ring(i).Body()->UseGravity());
        EXPECT_EQ(Ring(i).GetSceneObject().Layer(), Layers::Rings);
        EXPECT_EQ(Ring(i).ParentType(), PlayerType::Bot);
    }
    // Each racer's colour goes on the ring's own renderer; the shared ring material keeps its own.
    const auto* renderer = Ring(2).GetSceneObject().GetTransform().Find("Body")->GetSceneObject().GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->EffectiveColor("_Color"), (Engine::Rgba{1, 0.5f, 0, 1}));
    ASSERT_TRUE(renderer->SharedMaterial());
    // Were the colour written to the shared material, it would show on every renderer that uses
    // it, other racers' rings included.
    EXPECT_NE(renderer->SharedMaterial()->GetColor("_Color"), (Engine::Rgba{1, 0.5f, 0, 1}));

    animation.EnableJoints();
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        SpirelRing& ring = Ring(i);
        const auto* joint = ring.GetComponent<Engine::ConfigurableJoint>();
        EXPECT_FALSE(ring.Body()->IsKinematic());
        EXPECT_TRUE(ring.Body()->UseGravity());
        EXPECT_FALSE(ring.IsTrigger());
        EXPECT_FALSE(ring.Moved());
        EXPECT_EQ(ring.GetSceneObject().Layer(), 0);
        // The chain hangs from ring zero, which has no body to hang on and so gets spring 0. Ring
        // i is joined to ring i - 1 with spring 1000.
        EXPECT_EQ(joint->ConnectedBody().Get(), i == 0 ? nullptr : Ring(i - 1).Body());
        EXPECT_FLOAT_EQ(joint->LinearLimitSpring(), i == 0 ? 0.0f : 1000.0f);
        EXPECT_FLOAT_EQ(joint->LinearLimitDamper(), 2.0f); // the template's, untouched
    }
    // A collapsed ring is past breaking.
    Engine::SceneObject& wall = Box("Wall", {20, 0, 0}, Vec3::One, Layers::Walls);
    Ring(3).CallDeath(wall);
    EXPECT_TRUE(reports.empty());
}

TEST_F(SpirelRings, LandingReportsOnceOnALandingLayerWhileRingZerosTriggerIsLive)
{
    struct Case {
        const char* name;
        int layer;
        float t;
        bool reported;
    };
    // The first two cases differ only in layer, and the first and third only in whether t has
    // reached 0.6, so each condition is tested by itself.
    const Case cases[] = {
        {"stair, live", Layers::Stairs, 0.7f, true},
        {"wall, live", Layers::Walls, 0.7f, false},
        {"stair, not yet live", Layers::Stairs, 0.59f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Made anew for each case, so the log check below cannot be met by a line from an earlier
        // one.
        Engine::LogCapture log;
        // A slab under the flipping end, beyond the front end.
        Engine::SceneObject& slab = Box("Slab", {0, -0.2f, 4}, {2, 0.4f, 1.2f}, c.layer);
        // The end is 0.2 above the slab's top, which is at y 0 (-0.2 + 0.4 / 2). The slab spans z
        // 3.4 to 4.6, well clear of the front end at z 2.
        const Vec3 moved{0, 0.2f, 4};
        Lay(10, c.t, moved);
        Step();
        Step(); // still overlapping: a landing reports once
        // A report switches the trigger off; anything else leaves it as it was.
        EXPECT_EQ(Ring(0).Moved(), c.t >= 0.6f && !c.reported);
        int landings = 0;
        for (const Report& r : reports) {
            // Only "trigger" counts as a landing; reports of other kinds are passed over.
            if (r.kind == "trigger") {
                ++landings;
                EXPECT_EQ(r.other, "Slab");
                EXPECT_EQ(r.ring, &Ring(0));
            }
        }
        EXPECT_EQ(landings, c.reported ? 1 : 0);
        // Solid rings touching it leave a debug line with its layer and whether their trigger was live.
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Debug, std::to_string(c.layer) + " false"));
        // Removed at once and followed by a physics step, so the next case does not begin in
        // contact with this slab.
        Engine::DestroyImmediate(slab);
        Step();
    }
}

TEST_F(SpirelRings, EffectsPlayOnlyWhereNoneIsPlayingYet)
{
    Lay(4, 0.2f, {0, 1, 0.8f});
    Engine::ParticleEffect& effect = *Ring(1).Effect();
    animation.PlayEfects();
    EXPECT_TRUE(effect.IsPlaying());
    // Once the burst is out and its sparks still fly, asking again starts no second burst.
    Frame(20);
    ASSERT_FALSE(effect.IsEmitting());
    ASSERT_TRUE(effect.IsPlaying());
    // An unchanged particle count, with the effect still not emitting, shows that the second call
    // did not restart it.
    const std::size_t sparks = effect.Particles().size();
    animation.PlayEfects();
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_EQ(effect.Particles().size(), sparks);
    // When they are gone, it plays again.
    Frame(30);
    ASSERT_FALSE(effect.IsPlaying());
    animation.PlayEfects();
    EXPECT_TRUE(effect.IsEmitting());
}

TEST_F(SpirelRings, ResetDestroysEveryRingOfThePool)
{
    Lay(10, 0.2f, {0, 1, 0.8f});
    // Shrinking first leaves 6 rings laid and 5 inactive in the pool, so the reset has to destroy
    // both kinds.
    Lay(5, 0.2f, {0, 1, 0.8f});
    Engine::Handle<SpirelRing> laid(&Ring(0));
    animation.Reset();
    EXPECT_TRUE(animation.ActiveRings().empty());
    EXPECT_TRUE(animation.Points().empty());
    EXPECT_TRUE(pool.AllItems().empty());
    // The handle and the child count are read after a frame, once the destruction has gone
    // through.
    Frame();
    EXPECT_FALSE(laid);
    EXPECT_EQ(pool.GetTransform().ChildCount(), 0u);
}

} // namespace
} // namespace SpirelTest
