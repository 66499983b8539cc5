/*
 * Runs colliders and rigidbodies through real simulation steps and checks where they end up,
 * mostly by casting rays at them. The common pattern is to build objects, call Frame to step,
 * change a transform or component, step again and then query. That second step matters: transform
 * changes reach the physics shapes at the next step, not when they are made. The tests cover
 * bodies that come and go, scaled shapes, compound bodies and static colliders below a changing
 * parent chain.
 */
#include "PhysicsScene.h"

#include "engine/scene/World.h"

#include <cmath>
#include <functional>
#include <string>

namespace PhysicsTest {
namespace {

using Bodies = PhysicsScene;

TEST_F(Bodies, ColliderJoinsABodyAddedLaterAndIsStaticAgainWhenItGoes)
{
    SceneObject& crate = Object("Crate", {0, 5, 0});
    crate.AddComponent<BoxCollider>();
    Frame(5);
    // Without a body the crate is static, so five steps must leave its height untouched.
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 5.0f);

    Rigidbody& body = crate.AddComponent<Rigidbody>();
    Frame(20);
    const float fallen = crate.GetTransform().Position().y;
    EXPECT_LT(fallen, 4.5f); // 0.4 s of free fall is about 0.8 m
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);

    // Removes the body but not the collider, which should then stay, static again, at the height
    // it had fallen to.
    DestroyImmediate(body);
    Frame(5);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, fallen);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    const auto hit = Physics().Raycast({0, 10, 0}, Vec3::Down, 20.0f);
    ASSERT_TRUE(hit);
    // The default box is one unit high, so its top lies 0.5 above the position. The hit also shows
    // that the collider is still in the scene.
    EXPECT_NEAR(hit->point.y, fallen + 0.5f, 1e-3f);
}

TEST_F(Bodies, ObjectScaleScalesTheShapeAndAChangeIsTakenAtTheNextStep)
{
    SceneObject& holder = SceneObject::Create("Holder");
    holder.GetTransform().SetLocalScale({3, 1, 1});
    SceneObject& wall = SceneObject::Create("Wall", &holder.GetTransform());
    // The unit box shifted by 0.5 covers 0 to 1 locally, which the parent's scale of 3 stretches.
    wall.AddComponent<BoxCollider>().SetCenter({0.5f, 0, 0}); // spans x = 0 .. 3 once scaled
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 0, 5});
    ball.GetTransform().SetLocalScale({1, 2, 1});
    ball.AddComponent<SphereCollider>(); // radius 0.5, the largest axis makes it 1

    // A miss yields -1, which matches none of the expected distances and so fails the check.
    auto distanceFrom = [&](Vec3 origin, Vec3 direction) {
        const auto hit = Physics().Raycast(origin, direction, 20.0f);
        return hit ? hit->distance : -1.0f;
    };
    // From x = 10 the box face at 3 is 7 away, and the ball's surface at x = 1 is 9 away.
    EXPECT_NEAR(distanceFrom({10, 0, 0}, Vec3::Left), 7.0f, 1e-3f);
    EXPECT_NEAR(distanceFrom({10, 0, 5}, Vec3::Left), 9.0f, 1e-3f);

    // The scale is already 4, but the query still sees the old face at x = 3 until Frame runs;
    // after it the face is at 4 and the distance 6.
    holder.GetTransform().SetLocalScale({4, 1, 1});
    EXPECT_NEAR(distanceFrom({10, 0, 0}, Vec3::Left), 7.0f, 1e-3f);
    Frame();
    EXPECT_NEAR(distanceFrom({10, 0, 0}, Vec3::Left), 6.0f, 1e-3f);
}

TEST_F(Bodies, CollidersOnABodyAndItsChildrenMoveAsOne)
{
    SceneObject& cart = Object("Cart", {0, 3, 0});
    cart.AddComponent<Rigidbody>();
    cart.AddComponent<BoxCollider>().SetSize({2, 0.2f, 1});
    SceneObject& wheel = SceneObject::Create("Wheel", &cart.GetTransform());
    wheel.GetTransform().SetLocalPosition({0.8f, -0.3f, 0});
    wheel.AddComponent<SphereCollider>().SetRadius(0.2f);
    // One unit high and centred at -0.5, so the surface the cart lands on is y = 0.
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Frame(100);

    // The wheel holds one end up, the box's other end rests on the floor: a tilted cart, not two
    // pieces.
    const Transform& t = cart.GetTransform();
    // The wheel's centre should sit one radius, 0.2, above the floor. Transforming its local
    // offset through the cart shows that the wheel kept its place on the body.
    EXPECT_NEAR(t.TransformPoint({0.8f, -0.3f, 0}).y, 0.2f, 0.02f);
    EXPECT_LT(t.TransformPoint({-1, 0, 0}).y, 0.15f);
    EXPECT_GT(t.Position().y, 0.1f);
    EXPECT_EQ(wheel.GetComponent<SphereCollider>()->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
}

TEST_F(Bodies, AStaticColliderFollowsEveryChangeUpItsChainAtTheNextStep)
{
    struct Case {
        // Also read by the loop below: a name starting with "body" gives the parent a kinematic
        // Rigidbody before the first steps.
        const char* name;
        /// Grand > Parent > Box (a static unit box); the change made after the first steps.
        std::function<void(SceneObject& grand, SceneObject& parent, SceneObject& box)> change;
        float x;
        /// Top of the box under x after the change, or NaN for nothing there.
        float top;
        // Narrowed by the layer row alone, which moves the box to layer 5 and then casts with 5
        // left out, so the ray must pass through.
        LayerSet layers = LayerSet::All();
    };
    const float none = std::nanf("");
    // The expected top is the box centre plus half its height: moved up by 2 it is 2.5, and scaled
    // by 3 it is 3 * 0.5 = 1.5.
    const Case cases[] = {
        {"grandparent moved", [](SceneObject& g, SceneObject&, SceneObject&) { g.GetTransform().SetLocalPosition({0, 2, 0}); }, 0, 2.5f},
        {"parent placed in the world", [](SceneObject&, SceneObject& p, SceneObject&) { p.GetTransform().SetPosition({3, 0, 0}); }, 3, 0.5f},
        {"parent placed, old spot empty", [](SceneObject&, SceneObject& p, SceneObject&) { p.GetTransform().SetPosition({3, 0, 0}); }, 0, none},
        {"grandparent turned", [](SceneObject& g, SceneObject&, SceneObject&) {
             g.GetTransform().SetLocalPosition({0, 0, 0});
             g.GetTransform().SetLocalEulerAngles({0, 0, 90});
         }, -0.7f, none},
        {"parent scaled", [](SceneObject&, SceneObject& p, SceneObject&) { p.GetTransform().SetLocalScale({1, 3, 1}); }, 0, 1.5f},
        {"parent moved under another root", [](SceneObject&, SceneObject& p, SceneObject&) {
             SceneObject& other = SceneObject::Create("Other");
             other.GetTransform().SetPosition({0, 4, 0});
             // With false the parent keeps its local position of zero, so it jumps to the new root
             // at y = 4 and the box top lands at 4.5.
             p.GetTransform().SetParent(&other.GetTransform(), false);
         }, 0, 4.5f},
        {"box on another layer", [](SceneObject&, SceneObject&, SceneObject& b) { b.SetLayer(5); }, 0, none, LayerSet::All().Without(5)},
        {"body above it switched off, then the grandparent moved", [](SceneObject& g, SceneObject& p, SceneObject&) {
             p.GetComponent<Rigidbody>()->SetEnabled(false);
             g.GetTransform().SetLocalPosition({0, -2, 0});
         }, 0, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& grand = SceneObject::Create("Grand");
        SceneObject& parent = SceneObject::Create("Parent", &grand.GetTransform());
        SceneObject& box = SceneObject::Create("Box", &parent.GetTransform());
        box.AddComponent<BoxCollider>();
        if (std::string(c.name).starts_with("body")) {
            parent.AddComponent<Rigidbody>().SetIsKinematic(true);
        }
        // Lets the shapes settle in their starting pose first, so that the change is tested as an
        // update and not as the initial setup.
        Frame(2);
        c.change(grand, parent, box);
        Frame();
        const auto hit = Physics().Raycast({c.x, 10, 0}, Vec3::Down, 20.0f, c.layers);
        // NaN does not compare equal even to itself, hence isnan. In the branch below, the message
        // that reads the hit is evaluated only when there is one.
        if (std::isnan(c.top)) {
            EXPECT_FALSE(hit) << "hit at y " << hit->point.y;
        } else {
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->point.y, c.top, 1e-3f);
        }
        // A change may have hung the box under a different root, so the loop climbs to whatever is
        // now at the top.
        Transform* root = &box.GetTransform();
        while (root->Parent()) {
            root = root->Parent();
        }
        // Destroying Grand would not reach a branch that was moved elsewhere, and the leftover box
        // would be hit by rays of later rows.
        if (&root->GetSceneObject() != &grand) {
            DestroyImmediate(root->GetSceneObject());
        }
        DestroyImmediate(grand);
        Frame();
    }
}

} // namespace
} // namespace PhysicsTest
