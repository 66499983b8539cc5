/*
 * Checks which touching pairs raise enter events, what each side is told, and when a touch counts
 * as new. Tests place or drop objects, advance whole physics steps with Frame(), then read the
 * lists kept by the ContactProbe on each object. Those lists are not cleared during a test, so
 * expected sizes are running totals. The cases cover leaving and returning, changes of layer or
 * trigger flag, switching a collider off and on, and destroying the other side from inside a
 * handler.
 */
#include "PhysicsScene.h"

#include "engine/scene/World.h"

namespace PhysicsTest {
namespace {

using ContactEvents = PhysicsScene;

enum class Mover { KinematicRing, KinematicTrigger, KinematicBox, StaticBox, DynamicBall };

struct PairCase {
    const char* name;
    Mover mover;
    bool targetIsTrigger;
    bool layersExcluded;
    int collisions; // per side
    int triggers;   // per side
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class PairsThatBeginTouching : public PhysicsScene, public ::testing::WithParamInterface<PairCase> {};

// The mover starts clear of a static box, is placed overlapping it, and stays there: each side hears
// at most one enter, whatever the pair is.
TEST_P(PairsThatBeginTouching, RaiseOneEnterOnEachSideOrNone)
{
    const PairCase& c = GetParam();
    constexpr int moverLayer = 8;
    constexpr int targetLayer = 9;
    if (c.layersExcluded) {
        // Done before either object exists, so the pair is already excluded at the first step.
        Physics().SetLayerCollision(moverLayer, targetLayer, false);
    }
    BoxCollider& target = StaticBox("Target", {0, 0, 0}, Vec3::One, targetLayer);
    target.SetIsTrigger(c.targetIsTrigger);

    const Vec3 away{0, 5, 0};
    const Vec3 touching{0, 0.5f, 0};
    SceneObject* mover = nullptr;
    switch (c.mover) {
    case Mover::KinematicRing:
        mover = &KinematicRing("Mover", away, moverLayer);
        break;
    case Mover::KinematicTrigger:
    case Mover::KinematicBox:
        mover = &Object("Mover", away, moverLayer);
        mover->AddComponent<Rigidbody>().SetIsKinematic(true);
        // Both kinematic box movers share this branch and differ in the trigger flag alone.
        mover->AddComponent<BoxCollider>().SetIsTrigger(c.mover == Mover::KinematicTrigger);
        break;
    case Mover::StaticBox:
        mover = &Object("Mover", away, moverLayer);
        mover->AddComponent<BoxCollider>();
        break;
    case Mover::DynamicBall:
        // The ball's underside starts at 1.2 - 0.25 = 0.95 and the box top is at 0.5. The 0.45 m
        // fall takes about 0.3 s, some 15 of the 33 frames, which leaves time to notice a repeated
        // enter.
        mover = &Object("Mover", {0, 1.2f, 0}, moverLayer);
        mover->AddComponent<Rigidbody>();
        mover->AddComponent<SphereCollider>().SetRadius(0.25f);
        break;
    }
    Frame(3);
    // The ball reaches the box by falling; the others have to be placed.
    if (c.mover != Mover::DynamicBall) {
        mover->GetTransform().SetPosition(touching);
    }
    Frame(30);

    // A collider on a child of its body is heard on the child and on the body's object.
    SceneObject& moverCollider =
        c.mover == Mover::KinematicRing ? mover->GetTransform().GetChild(0).GetSceneObject() : *mover;
    // For movers other than the ring the last two entries are the same object, which is then
    // checked twice with the same result.
    const SceneObject* sides[] = {&target.GetSceneObject(), &moverCollider, mover};
    for (const SceneObject* side : sides) {
        SCOPED_TRACE(side->Name());
        // An exact count after 30 frames of contact rules out both a missing enter and one
        // repeated on each step.
        EXPECT_EQ(ProbeOf(*side).collisions.size(), static_cast<std::size_t>(c.collisions));
        EXPECT_EQ(ProbeOf(*side).triggers.size(), static_cast<std::size_t>(c.triggers));
    }
}

// One trigger in the pair is enough to make the event a trigger event for both sides:
// KinematicTrigger into a solid box expects 0 collisions and 1 trigger. Two colliders without a
// Rigidbody raise nothing, whether or not one is a trigger, and excluded layers silence both
// kinds.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairsThatBeginTouching,
    ::testing::Values(PairCase{"KinematicTorusIntoStaticBox", Mover::KinematicRing, false, false, 1, 0},
                      PairCase{"KinematicTorusIntoStaticTrigger", Mover::KinematicRing, true, false, 0, 1},
                      PairCase{"KinematicTriggerIntoStaticBox", Mover::KinematicTrigger, false, false, 0, 1},
                      PairCase{"KinematicBoxIntoStaticBox", Mover::KinematicBox, false, false, 1, 0},
                      PairCase{"DynamicBallFallingOnStaticBox", Mover::DynamicBall, false, false, 1, 0},
                      PairCase{"StaticBoxIntoStaticBox", Mover::StaticBox, false, false, 0, 0},
                      PairCase{"StaticBoxIntoStaticTrigger", Mover::StaticBox, true, false, 0, 0},
                      PairCase{"ExcludedLayers", Mover::KinematicRing, false, true, 0, 0},
                      PairCase{"ExcludedLayersTrigger", Mover::KinematicTrigger, false, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEvents, CollisionTellsEachSideAboutTheOther)
{
    BoxCollider& box = StaticBox("Box", {1, 0, 0});
    SceneObject& ring = KinematicRing("Ring", {0, 0, 0});
    // The torus collider sits on the child while the Rigidbody sits on the root, so the checks
    // below can tell the two apart.
    auto& torus = *ring.GetTransform().GetChild(0).GetSceneObject().GetComponent<MeshCollider>();
    auto& body = *ring.GetComponent<Rigidbody>();
    // 2.5 m/s towards the box until the rim (0.35 out) meets its face at x = 0.5.
    for (int i = 0; i < 8 && ProbeOf(box).collisions.empty(); ++i) {
        ring.GetTransform().SetPosition({0.05f * static_cast<float>(i + 1), 0, 0});
        Frame();
    }
    ASSERT_EQ(ProbeOf(box).collisions.size(), 1u);
    ASSERT_EQ(ProbeOf(ring).collisions.size(), 1u);
    const Collision& onBox = ProbeOf(box).collisions[0];
    const Collision& onRing = ProbeOf(ring).collisions[0];

    EXPECT_EQ(onBox.thisCollider, &box);
    EXPECT_EQ(onBox.collider, &torus);
    EXPECT_EQ(onBox.rigidbody, &body);
    // The root's probe hears the event although the collider named is the child's torus.
    EXPECT_EQ(onRing.thisCollider, &torus);
    EXPECT_EQ(onRing.collider, &box);
    // The box has no Rigidbody, so the ring is told of a collider without a body.
    EXPECT_EQ(onRing.rigidbody, nullptr);
    // Normals point from the other side towards the receiver; the ring came in at 2.5 m/s along +x.
    EXPECT_NEAR(onBox.normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(onRing.normal.x, -1.0f, 1e-3f);
    // The value is the other side's velocity minus the receiver's own: 2.5 - 0 for the box, 0 -
    // 2.5 for the ring.
    EXPECT_NEAR(onBox.relativeVelocity.x, 2.5f, 0.05f);
    EXPECT_NEAR(onRing.relativeVelocity.x, -2.5f, 0.05f);
    // The tolerance covers one 0.05 m step of travel past the face and a little more.
    EXPECT_NEAR(onBox.point.x, 0.5f, 0.06f);
}

TEST_F(ContactEvents, StayingInContactDoesNotRepeatButTouchingAgainDoes)
{
    BoxCollider& box = StaticBox("Box", {0, 0, 0});
    SceneObject& ring = KinematicRing("Ring", {0, 0.5f, 0});
    const Vec3 away{0, 3, 0};
    const Vec3 touching{0, 0.5f, 0};
    // Here enters is the total heard so far, not the number for that step. It stays at 1 while the
    // ring is away and rises to 2 on the return. The last two entries show that a single frame
    // apart is enough to end a touch and a single frame back is enough to start one.
    const struct {
        Vec3 where;
        int frames;
        std::size_t enters;
    } script[] = {{touching, 10, 1}, {away, 3, 1}, {touching, 5, 2}, {away, 1, 2}, {touching, 1, 3}};
    for (const auto& step : script) {
        ring.GetTransform().SetPosition(step.where);
        Frame(step.frames);
        EXPECT_EQ(ProbeOf(box).collisions.size(), step.enters);
        EXPECT_EQ(ProbeOf(ring).collisions.size(), step.enters);
    }
}

TEST_F(ContactEvents, LayerChangeTakesEffectAtTheNextStep)
{
    Physics().SetLayerCollision(8, 9, false);
    BoxCollider& box = StaticBox("Box", {0, 0, 0}, Vec3::One, 9);
    SceneObject& ring = KinematicRing("Ring", {0, 0.5f, 0}, 8);
    SceneObject& torus = ring.GetTransform().GetChild(0).GetSceneObject();
    Frame(3);
    EXPECT_TRUE(ProbeOf(box).collisions.empty());

    // The root stays on layer 8 and only the child moves to 10, so it is the layer of the
    // collider's own object that decides.
    torus.SetLayer(10);
    // A single step, because the change must not take a further frame to show.
    Frame();
    EXPECT_EQ(ProbeOf(box).collisions.size(), 1u);

    // Back on an excluded layer the pair ends, so the next allowed layer is a new start.
    torus.SetLayer(8);
    Frame();
    torus.SetLayer(0);
    Frame();
    EXPECT_EQ(ProbeOf(box).collisions.size(), 2u);
}

// The ring never moves. The box hears a collision, then a trigger when its flag is set, then a
// second collision when the flag is cleared, which gives totals of 2 and 1.
TEST_F(ContactEvents, SwitchingTheTriggerFlagStartsTheTouchAfreshAsTheOtherKind)
{
    BoxCollider& box = StaticBox("Box", {0, 0, 0});
    KinematicRing("Ring", {0, 0.5f, 0});
    Frame(2);
    box.SetIsTrigger(true);
    Frame(2);
    box.SetIsTrigger(false);
    Frame(2);
    EXPECT_EQ(ProbeOf(box).collisions.size(), 2u);
    EXPECT_EQ(ProbeOf(box).triggers.size(), 1u);
}

struct ComeBackCase {
    const char* name;
    // Chooses between deactivating the torus's object and disabling just its collider component.
    bool deactivateObject;
    // Zero means off and on again with no physics step in between.
    int framesAway;
};
void PrintTo(const ComeBackCase& c, std::ostream* os) { *os << c.name; }

class ColliderSwitchedOffWhileTouching : public PhysicsScene, public ::testing::WithParamInterface<ComeBackCase> {};

TEST_P(ColliderSwitchedOffWhileTouching, EntersAgainWhenSwitchedBackOn)
{
    const ComeBackCase& c = GetParam();
    BoxCollider& box = StaticBox("Box", {0, 0, 0});
    SceneObject& ring = KinematicRing("Ring", {0, 0.5f, 0});
    SceneObject& torusObject = ring.GetTransform().GetChild(0).GetSceneObject();
    auto& torus = *torusObject.GetComponent<MeshCollider>();
    Frame(2);
    ASSERT_EQ(ProbeOf(box).collisions.size(), 1u);

    auto setOn = [&](bool on) { c.deactivateObject ? torusObject.SetActive(on) : torus.SetEnabled(on); };
    setOn(false);
    // With 0 frames nothing is ticked, so the collider is back on before the next step, yet that
    // must still count as a new touch.
    Frame(c.framesAway);
    // Switching off raises no enter of its own.
    EXPECT_EQ(ProbeOf(box).collisions.size(), 1u);
    setOn(true);
    Frame(2);
    EXPECT_EQ(ProbeOf(box).collisions.size(), 2u);
    EXPECT_EQ(ProbeOf(ring).collisions.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, ColliderSwitchedOffWhileTouching,
                         ::testing::Values(ComeBackCase{"DisabledForAStep", false, 1},
                                           ComeBackCase{"DisabledWithinOneFrame", false, 0},
                                           ComeBackCase{"ObjectDeactivatedForAStep", true, 1},
                                           ComeBackCase{"ObjectDeactivatedWithinOneFrame", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroys whatever it touches, at once, from inside the handler.
class Crusher : public Component {
protected:
    // Runs during event delivery, so the other collider is already gone when this returns and
    // whatever is delivered next has to cope with that.
    void OnCollisionEnter(const Collision& collision) override
    {
        // The collider's object is the ring's child, so the root with its own probe survives and
        // can still be read by the test.
        DestroyImmediate(collision.collider->GetSceneObject());
    }
};

TEST_F(ContactEvents, HandlerDestroyingTheOtherSideSilencesItsHalfOfTheEvent)
{
    BoxCollider& box = StaticBox("Box", {0, 0, 0});
    box.GetSceneObject().AddComponent<Crusher>();
    // Centred at -0.3 and 0.3 on the box's top, both rings touch it in the same step, so the first
    // destruction happens while another event for the box is still due.
    SceneObject& ringA = KinematicRing("RingA", {-0.3f, 0.5f, 0});
    SceneObject& ringB = KinematicRing("RingB", {0.3f, 0.5f, 0});
    // Handles test false once their object is destroyed, where a plain reference would be left
    // dangling.
    const Handle<SceneObject> torusA(&ringA.GetTransform().GetChild(0).GetSceneObject());
    const Handle<SceneObject> torusB(&ringB.GetTransform().GetChild(0).GetSceneObject());
    Frame(2);
    EXPECT_EQ(ProbeOf(box).collisions.size(), 2u);
    EXPECT_FALSE(torusA);
    EXPECT_FALSE(torusB);
    // A ring hears its half only if it came first; never after its torus is gone.
    EXPECT_LE(ProbeOf(ringA).collisions.size(), 1u);
    EXPECT_LE(ProbeOf(ringB).collisions.size(), 1u);
    Frame(2);
    // With both toruses destroyed, further steps must bring the box nothing new.
    EXPECT_EQ(ProbeOf(box).collisions.size(), 2u);
}

} // namespace
} // namespace PhysicsTest
