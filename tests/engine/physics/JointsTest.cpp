/*
 * Checks ConfigurableJoint in running scenes: a chain thrown onto a floor, a ball hanging from a
 * fixed point, and two overlapping bodies with and without a joint. Each test builds its bodies,
 * runs enough 0.02 s frames for the motion to play out, then compares positions with the joint's
 * limits. AnchorOffset gives the chain test the distance that those limits apply to, while the
 * other tests read object positions directly.
 */
#include "PhysicsScene.h"

#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

namespace PhysicsTest {
namespace {

using Joints = PhysicsScene;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where the joint's connected anchor sits, seen from its own body's axes: what the linear limit bounds.
Vec3 AnchorOffset(const ConfigurableJoint& joint)
{
    const Transform& own = joint.GetTransform();
    // Without a connected body the connected anchor is already a world position; with one it is
    // local to that body and has to be transformed.
    const Vec3 held = joint.ConnectedBody() ? joint.ConnectedBody()->GetTransform().TransformPoint(joint.ConnectedAnchor())
                                            : joint.ConnectedAnchor();
    // Turning the world difference into the joint's own axes lets x, y and z each be held against
    // the limit. The length alone would not do, since a corner offset may exceed the limit while
    // each axis keeps to it.
    return own.Rotation().Inverse() * (held - own.TransformPoint(joint.Anchor()));
}

TEST_F(Joints, ChainOfRingsSettlesOnTheFloorStillLinked)
{
    constexpr int rings = 20;
    // A ring is 0.7 m across, so rings 0.4 m apart share 0.3 m.
    constexpr float spacing = 0.4f; // neighbours overlap: only the joints keep them from pushing apart
    constexpr float limit = 0.05f;
    constexpr float floorTop = 0.0f;
    StaticBox("Floor", {0, floorTop - 0.5f, 0}, {40, 1, 40});

    std::vector<Rigidbody*> bodies;
    std::vector<ConfigurableJoint*> joints;
    for (int i = 0; i < rings; ++i) {
        SceneObject& ring = Object("Ring" + std::to_string(i), {0, 2.0f, spacing * static_cast<float>(i)});
        // Each ring is turned 15 degrees further than the last, so the joints do not all share the
        // same axes.
        ring.GetTransform().SetRotation(Quat::Euler({0, 15.0f * static_cast<float>(i), 0}));
        Rigidbody& body = ring.AddComponent<Rigidbody>();
        body.SetMass(0.2f);
        // Thrown with a shake, so every joint is pulled past its limit on the way down.
        body.SetVelocity({i % 2 ? 1.5f : -1.5f, 0, 0});
        body.SetAngularVelocity({0, 2.0f, i % 3 ? 1.0f : -1.0f});
        ring.AddComponent<MeshCollider>().SetMesh(RingMesh());
        if (!bodies.empty()) {
            ConfigurableJoint& joint = ring.AddComponent<ConfigurableJoint>();
            // The joint belongs to the later ring and points back at the one before, so joints[i -
            // 1] is the joint on ring i.
            joint.SetConnectedBody(bodies.back());
            joint.SetLinearMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
            joint.SetLinearLimit(limit);
            joint.SetLinearLimitSpring(400.0f, 4.0f);
            joints.push_back(&joint);
        }
        bodies.push_back(&body);
    }
    // 8 seconds.
    Frame(400);

    // The soft limit gives a little under load: a few centimetres past it at most.
    constexpr float tolerance = 0.03f;
    for (int i = 0; i < rings; ++i) {
        SCOPED_TRACE(i);
        const Transform& t = bodies[static_cast<std::size_t>(i)]->GetTransform();
        // Stops at NaN or infinity, after which the other figures for the ring would mean nothing.
        ASSERT_TRUE(Finite(t.Position()));
        EXPECT_GT(t.Position().y, floorTop);
        // A ring standing on edge has its centre at 0.35 m, so the bound allows rings that lean or
        // stand but not one held up in the air.
        EXPECT_LT(t.Position().y, floorTop + 0.5f);
        // Low linear and angular speeds show that the chain has come to rest and is not jittering
        // against its own limits.
        EXPECT_LT(bodies[static_cast<std::size_t>(i)]->Velocity().Length(), 0.05f);
        EXPECT_LT(bodies[static_cast<std::size_t>(i)]->AngularVelocity().Length(), 0.1f);
        // Ring 0 starts the chain and carries no joint.
        if (i > 0) {
            const Vec3 offset = AnchorOffset(*joints[static_cast<std::size_t>(i - 1)]);
            // Per axis this allows 0.05 + 0.03 = 0.08 m.
            EXPECT_LE(std::fabs(offset.x), limit + tolerance);
            EXPECT_LE(std::fabs(offset.y), limit + tolerance);
            EXPECT_LE(std::fabs(offset.z), limit + tolerance);
        }
    }
}

struct LimitCase {
    const char* name;
    // Zero asks for a hard limit.
    float spring;
    float expectedDrop; // below the anchor at rest
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class HangingFromTheWorld : public PhysicsScene, public ::testing::WithParamInterface<LimitCase> {};

// A 1 kg ball on a joint fixed to the world, free to slide 0.5 m up or down: a hard limit stops it at
// 0.5 m; a spring lets it sag a further m·g/k.
TEST_P(HangingFromTheWorld, RestsAtTheLimitOrBeyondItOnTheSpring)
{
    SceneObject& ball = Object("Ball", {0, 5, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
    // No connected body is set, which is what fixes the joint to the world.
    ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
    // Vertical sliding is the one freedom left; x, z and all rotation are locked, so the drop can
    // be read from y alone.
    joint.SetLinearMotion(JointMotion::Locked, JointMotion::Limited, JointMotion::Locked);
    joint.SetAngularMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    joint.SetLinearLimit(0.5f);
    // The damper lets the sprung ball come to rest within the 200 frames, 4 seconds; the hard
    // limit gets zero for both values.
    joint.SetLinearLimitSpring(GetParam().spring, GetParam().spring > 0 ? 40.0f : 0.0f);
    Frame(200);

    const Vec3 p = ball.GetTransform().Position();
    // The hard limit should leave the ball at y = 4.5. With a spring of 100 it sags another 9.81 /
    // 100 = 0.098 m, to about 4.402. The sum relies on the body's default mass of 1 kg, as none is
    // set here.
    EXPECT_NEAR(5.0f - p.y, GetParam().expectedDrop, 0.01f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Limits, HangingFromTheWorld,
                         ::testing::Values(LimitCase{"HardLimit", 0.0f, 0.5f},
                                           LimitCase{"SoftLimit", 100.0f, 0.5f + 9.81f / 100.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
    const char* name;
    bool jointed;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlappingBodies : public PhysicsScene, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingBodies, CollideUnlessJointed)
{
    // With no gravity and no starting speed, only contact between the boxes can change the gap.
    Physics().SetGravity(Vec3::Zero);
    SceneObject& a = Object("A", {0, 0, 0});
    Rigidbody& bodyA = a.AddComponent<Rigidbody>();
    a.AddComponent<BoxCollider>();
    // Two unit boxes 0.5 m apart share half their width from the first step.
    SceneObject& b = Object("B", {0.5f, 0, 0});
    b.AddComponent<Rigidbody>();
    b.AddComponent<BoxCollider>();
    if (GetParam().jointed) {
        // The motions stay at their defaults: being connected is enough to turn off contact
        // between the two bodies.
        b.AddComponent<ConfigurableJoint>().SetConnectedBody(&bodyA);
    }
    Frame(10);

    const float gap = b.GetTransform().Position().x - a.GetTransform().Position().x;
    if (GetParam().jointed) {
        EXPECT_TRUE(ProbeOf(a).collisions.empty());
        // The tight tolerance means no push at all, not just a weak one.
        EXPECT_NEAR(gap, 0.5f, 1e-4f);
    } else {
        EXPECT_EQ(ProbeOf(a).collisions.size(), 1u);
        // Ten frames need not part the boxes fully; 0.6 shows that they are being pushed away from
        // each other.
        EXPECT_GT(gap, 0.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, OverlappingBodies,
                         ::testing::Values(OverlapCase{"Jointed", true}, OverlapCase{"Free", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace PhysicsTest
