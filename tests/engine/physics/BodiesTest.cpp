#include "PhysicsScene.h"

#include "engine/scene/World.h"

namespace PhysicsTest {
namespace {

using Bodies = PhysicsScene;

TEST_F(Bodies, ColliderJoinsABodyAddedLaterAndIsStaticAgainWhenItGoes)
{
    SceneObject& crate = Object("Crate", {0, 5, 0});
    crate.AddComponent<BoxCollider>();
    Frame(5);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, 5.0f);

    Rigidbody& body = crate.AddComponent<Rigidbody>();
    Frame(20);
    const float fallen = crate.GetTransform().Position().y;
    EXPECT_LT(fallen, 4.5f); // 0.4 s of free fall is about 0.8 m
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);

    DestroyImmediate(body);
    Frame(5);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().y, fallen);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    const auto hit = Physics().Raycast({0, 10, 0}, Vec3::Down, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, fallen + 0.5f, 1e-3f);
}

TEST_F(Bodies, ObjectScaleScalesTheShapeAndAChangeIsTakenAtTheNextStep)
{
    SceneObject& holder = SceneObject::Create("Holder");
    holder.GetTransform().SetLocalScale({3, 1, 1});
    SceneObject& wall = SceneObject::Create("Wall", &holder.GetTransform());
    wall.AddComponent<BoxCollider>().SetCenter({0.5f, 0, 0}); // spans x = 0 .. 3 once scaled
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 0, 5});
    ball.GetTransform().SetLocalScale({1, 2, 1});
    ball.AddComponent<SphereCollider>(); // radius 0.5, the largest axis makes it 1

    auto distanceFrom = [&](Vec3 origin, Vec3 direction) {
        const auto hit = Physics().Raycast(origin, direction, 20.0f);
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distanceFrom({10, 0, 0}, Vec3::Left), 7.0f, 1e-3f);
    EXPECT_NEAR(distanceFrom({10, 0, 5}, Vec3::Left), 9.0f, 1e-3f);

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
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Frame(100);

    // The wheel holds one end up, the box's other end rests on the floor: a tilted cart, not two
    // pieces.
    const Transform& t = cart.GetTransform();
    EXPECT_NEAR(t.TransformPoint({0.8f, -0.3f, 0}).y, 0.2f, 0.02f);
    EXPECT_LT(t.TransformPoint({-1, 0, 0}).y, 0.15f);
    EXPECT_GT(t.Position().y, 0.1f);
    EXPECT_EQ(wheel.GetComponent<SphereCollider>()->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
}

} // namespace
} // namespace PhysicsTest
