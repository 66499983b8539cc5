/*
 * Builds small scenes and checks what sphere casts, sphere overlaps, box casts and raycasts report
 * about them. Four tests use the PhysicsScene fixture through an alias and query right after
 * placing their objects, without calling Frame() themselves. The last test derives its own
 * parameterised fixture, moves an object through its transform and queries after the next frame.
 * Expected distances are worked out from the positions and sizes given to the scene helpers, so
 * moving or resizing an object means recomputing the numbers after it.
 */
#include "PhysicsScene.h"

#include <cmath>

namespace PhysicsTest {
namespace {

using Queries = PhysicsScene;

TEST_F(Queries, SphereCastStraightDownStopsOnTheTopOfABox)
{
    // A stair tread 0.2 thick whose top is at y = 1.1.
    StaticBox("Stair", {0, 1, 0}, {2, 0.2f, 2});
    const float top = 1.1f;
    // Each x lies within the tread's half-width of 1, so the lowest point of the sphere meets the
    // flat top even when, as with radius 0.5 at x = -0.7, its side reaches past the edge.
    const struct {
        float radius;
        float drop; // from the cast's start down to the top
        float x;
    } casts[] = {{0.25f, 3.0f, 0.0f}, {0.1f, 0.5f, 0.4f}, {0.5f, 10.0f, -0.7f}};
    for (const auto& c : casts) {
        SCOPED_TRACE(c.radius);
        const auto hit = Physics().SphereCast({c.x, top + c.drop, 0}, c.radius, Vec3::Down, 20.0f);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, top, 2e-3f);
        EXPECT_NEAR(hit->point.x, c.x, 2e-3f);
        // The distance is the travel of the sphere's centre, not of its surface: radius 0.25
        // dropped from 3.0 above stops after 2.75.
        EXPECT_NEAR(hit->distance, c.drop - c.radius, 2e-3f);
        EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    }
    // Contact would need 2.75 of travel, so a limit of 2.5 must miss.
    EXPECT_FALSE(Physics().SphereCast({0, top + 3.0f, 0}, 0.25f, Vec3::Down, 2.5f));
}

TEST_F(Queries, OverlapSphereFindsTriggersOnMaskedLayersOnly)
{
    auto trigger = [&](const char* name, Vec3 where, int layer) {
        SphereCollider& sphere = Object(name, where, layer).AddComponent<SphereCollider>();
        sphere.SetRadius(0.3f);
        sphere.SetIsTrigger(true);
        return &sphere;
    };
    Collider* coin = trigger("Coin", {0.5f, 0, 0}, 3);
    Collider* gem = trigger("Gem", {0, 0, -0.8f}, 5);
    // Within reach of the query, so only the layer mask can leave it out; FarCoin is the reverse,
    // on a wanted layer but 2.7 away at its nearest.
    trigger("Hazard", {0, 0.6f, 0}, 4);
    trigger("FarCoin", {3, 0, 0}, 3);
    // The floor's top is at y = -0.5, inside the query sphere, and it shares layer 5 with the gem.
    BoxCollider& floor = StaticBox("Floor", {0, -1, 0}, {4, 1, 4}, 5);

    std::vector<Collider*> found = Physics().OverlapSphere({0, 0, 0}, 1.0f, LayerSet::FromLayers({3, 5}));
    // Both lists are sorted by pointer so the test doesn't depend on the order of the results; a
    // duplicate would still fail the comparison.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> expected{coin, gem, &floor};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(Physics().OverlapSphere({0, 0, 0}, 1.0f, LayerSet::FromLayers({7})).empty());
}

TEST_F(Queries, RotatedBoxCastAlongAPathHitsTheWallStandingInIt)
{
    BoxCollider& wall = StaticBox("Wall", {0, 0, 5}, {4, 2, 1});
    // Spans x from 2.5 to 3.5, while the turned box reaches only about 0.71 to the side, so the
    // cast passes it.
    StaticBox("BesideThePath", {3, 0, 2}, {1, 2, 1});
    // Stands across the path ahead of the wall, so the cast reaches the wall only if the mask is
    // honoured.
    StaticBox("GlassOnAnotherLayer", {0, 0, 2}, {4, 2, 0.1f}, 6);
    const Quat turned = Quat::Euler({0, 45, 0});
    const LayerSet solid = LayerSet::All().Without(6);

    const auto hit = Physics().BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vec3::Forward, turned, 20.0f, solid);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    // Turned 45°, the box reaches 0.5·√2 ahead of its centre; the wall's face is at z = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f - 0.5f * std::sqrt(2.0f), 3e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 3e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // The same cast without the turn stops at 4.5 - 0.5 = 4.0 rather than about 3.79, so a cast
    // that ignored the rotation could not pass both checks.
    const auto unturned = Physics().BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Vec3::Forward, Quat::Identity, 20.0f, solid);
    ASSERT_TRUE(unturned);
    EXPECT_NEAR(unturned->distance, 4.0f, 3e-3f);
}

TEST_F(Queries, RaycastReportsTheClosestColliderAndItsBody)
{
    StaticBox("Far", {0, 0, 6});
    SceneObject& ring = KinematicRing("Ring", {0, 0, 3});
    ring.GetTransform().SetLocalEulerAngles({90, 0, 0}); // stand the ring up across the ray
    SphereCollider& pickup = Object("Pickup", {0, 0, 8}).AddComponent<SphereCollider>();
    pickup.SetIsTrigger(true);

    const auto hit = Physics().Raycast({0.15f, 0, 0}, Vec3::Forward, 20.0f);
    ASSERT_TRUE(hit);
    // The collider sits on the ring's first child and the body on the ring itself, so a hit has to
    // report the two from different objects.
    EXPECT_EQ(hit->collider, ring.GetTransform().GetChild(0).GetSceneObject().GetComponent<MeshCollider>());
    EXPECT_EQ(hit->rigidbody, ring.GetComponent<Rigidbody>());
    // The ring's face is 0.05 in front of its centre; its hull wears a few millimetres of skin.
    EXPECT_NEAR(hit->distance, 2.95f, 6e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    // Triggers are hit too.
    const auto fromBehind = Physics().Raycast({0, 0, 10}, Vec3::Back, 20.0f);
    ASSERT_TRUE(fromBehind);
    EXPECT_EQ(fromBehind->collider, &pickup);
    // Coming from z = 10, the ray meets the near side of the pickup, 0.5 from its centre at z = 8,
    // before it can reach the box at z = 6.
    EXPECT_NEAR(fromBehind->point.z, 8.5f, 2e-3f);
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, Vec3::Forward, 20.0f, LayerSet::None()));
}

struct MoveCase {
    const char* name;
    bool kinematicBody;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedByItsTransform : public PhysicsScene, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedByItsTransform, IsThereAtTheNextStep)
{
    SceneObject& object = Object("Moved", {0, 0, 2});
    if (GetParam().kinematicBody) {
        object.AddComponent<Rigidbody>().SetIsKinematic(true);
    }
    object.AddComponent<BoxCollider>();
    // The object goes through a frame at its old place first, so the test covers moving something
    // already in the scene rather than placing it.
    Frame();
    object.GetTransform().SetPosition({5, 0, 2});
    Frame();
    const auto hit = Physics().Raycast({5, 0, 0}, Vec3::Forward, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
    // The old place must be empty as well, which catches a shape left behind or duplicated by the
    // move.
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, Vec3::Forward, 10.0f));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovedByItsTransform,
                         ::testing::Values(MoveCase{"KinematicBody", true}, MoveCase{"StaticCollider", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace PhysicsTest
