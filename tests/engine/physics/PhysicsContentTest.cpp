/*
 * Checks that physics objects and settings described in JSON arrive in the engine with the values
 * written there, and that a bad mesh name is reported by its field. Each test registers the
 * physics types, points Resources at a temporary folder through OwnContent, writes its files, and
 * then starts a Runtime. The order matters: the types must be known before a template is loaded,
 * and the settings file must exist before the Runtime starts. As the Runtime is declared after
 * OwnContent, it is destroyed before the content root is put back.
 */
#include "PhysicsScene.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RegisterPhysicsTypes.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace PhysicsTest {
namespace {

namespace fs = std::filesystem;

// A content root of its own for one test, put back to the shipped content afterwards.
class OwnContent {
public:
    // The process id keeps test processes running side by side out of each other's folders, and
    // the label separates tests within one process.
    explicit OwnContent(const std::string& label)
        : _root(fs::temp_directory_path() / ("spirel-physics-" + label + "-" + std::to_string(::getpid())))
    {
        // A folder left by an earlier run with the same id could otherwise add stale files.
        fs::remove_all(_root);
        fs::create_directories(_root);
        Resources::SetContentRoot(_root);
    }
    ~OwnContent()
    {
        // The root is switched back before the folder goes, so Resources is not left pointing at a
        // deleted path.
        Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
        // Taking an error code keeps remove_all from throwing out of the destructor; a folder that
        // cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    void Write(const std::string& file, const std::string& text) const
    {
        // Names such as templates/Pair.json include a folder that may not exist yet.
        fs::create_directories((_root / file).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the loader can read the whole file.
        std::ofstream(_root / file) << text;
    }

private:
    fs::path _root;
};

// The connectedBody path climbs from Follower to Pair, goes down to Lead, and names after the #
// which component is meant. The torus is turned 90 degrees about x so that it stands upright,
// facing along z.
constexpr const char* PairTemplate = R"json({
  "name": "Pair",
  "children": [
    { "name": "Lead", "layer": 7, "position": [0, 0, 3],
      "components": [
        { "type": "Engine.Rigidbody", "isKinematic": true, "useGravity": false, "mass": 0.5 },
        { "type": "Engine.SphereCollider", "isTrigger": true, "radius": 0.6 } ],
      "children": [
        { "name": "Body", "layer": 8, "rotation": [90, 0, 0],
          "components": [ { "type": "Engine.MeshCollider", "mesh": "torus(0.3,0.05)" } ] } ] },
    { "name": "Follower", "position": [0, 0, 5],
      "components": [
        { "type": "Engine.Rigidbody", "drag": 0.5, "angularDrag": 2 },
        { "type": "Engine.CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2, "center": [0, 0.1, 0] },
        { "type": "Engine.ConfigurableJoint", "connectedBody": "../Lead#Engine.Rigidbody",
          "xMotion": "Limited", "yMotion": "Locked", "zMotion": "Free", "angularXMotion": "Locked",
          "linearLimit": 0.1, "linearLimitSpring": 40, "linearLimitDamper": 2, "angularYLimit": 30 } ] }
  ]
})json";

TEST(PhysicsContent, TemplateBuildsBodiesCollidersAndJointFromTheirFields)
{
    RegisterPhysicsTypes();
    OwnContent content("template");
    content.Write("templates/Pair.json", PairTemplate);
    Runtime runtime;
    SceneObject& pair = Instantiate(*Resources::Load<ObjectTemplate>("Pair"));
    SceneObject& lead = pair.GetTransform().Find("Lead")->GetSceneObject();
    SceneObject& follower = pair.GetTransform().Find("Follower")->GetSceneObject();

    const Rigidbody& leadBody = *lead.GetComponent<Rigidbody>();
    EXPECT_TRUE(leadBody.IsKinematic());
    EXPECT_FALSE(leadBody.UseGravity());
    EXPECT_FLOAT_EQ(leadBody.Mass(), 0.5f);
    EXPECT_TRUE(lead.GetComponent<SphereCollider>()->IsTrigger());
    const auto& capsule = *follower.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.Direction(), 2);
    EXPECT_FLOAT_EQ(capsule.Center().y, 0.1f);
    const auto& joint = *follower.GetComponent<ConfigurableJoint>();
    // Compared by address: the path must lead to this very body.
    EXPECT_EQ(joint.ConnectedBody().Get(), &leadBody);
    // Index 0 is x and 1 is y, matching xMotion and yMotion in the template.
    EXPECT_EQ(joint.LinearMotion(0), JointMotion::Limited);
    EXPECT_EQ(joint.LinearMotion(1), JointMotion::Locked);
    EXPECT_EQ(joint.AngularMotion(0), JointMotion::Locked);
    // The template gives no angularYMotion, so this checks the default.
    EXPECT_EQ(joint.AngularMotion(1), JointMotion::Free);
    EXPECT_FLOAT_EQ(joint.LinearLimitDamper(), 2.0f);
    EXPECT_FLOAT_EQ(joint.AngularYLimit(), 30.0f);

    // The torus from its short form collides: a ray down the track, on the torus's layer only, passes
    // the lead's trigger and meets the standing ring's face.
    const auto hit = runtime.Physics().Raycast({0.15f, 0, 0}, Vec3::Forward, 10.0f, LayerSet::FromLayers({8}));
    // The layer filter matters: the ray would meet the lead's 0.6 m sphere first, at a distance of
    // about 2.42.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, pair.GetTransform().Find("Lead/Body")->GetSceneObject().GetComponent<MeshCollider>());
    // The ring stands at z = 3 with a tube radius of 0.05, so its near face is at 2.95. The ray
    // runs 0.15 from the centre, inside the hole of radius 0.25, and still hits, because the
    // collider used here is the ring's hull, which closes the hole.
    EXPECT_NEAR(hit->distance, 2.95f, 6e-3f);
}

TEST(PhysicsContent, UnknownMeshIsAnErrorNamingTheField)
{
    RegisterPhysicsTypes();
    OwnContent content("bad-mesh");
    content.Write("templates/Bad.json",
                  R"json({ "name": "Bad", "components": [ { "type": "Engine.MeshCollider", "mesh": "donut(1)" } ] })json");
    Runtime runtime;
    try {
        // Loading alone must raise the error, before anything is instantiated.
        Resources::Load<ObjectTemplate>("Bad");
        // Reached only if no exception was thrown.
        FAIL() << "a mesh nobody can build was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Engine.MeshCollider.mesh"), std::string::npos) << e.what();
    }
}

TEST(PhysicsContent, SettingsFileSetsGravityAndTheLayersThatPassThrough)
{
    RegisterPhysicsTypes();
    OwnContent content("settings");
    // The first pair is given in one order and checked in both, and the second pairs a layer with
    // itself.
    content.Write("settings/physics.json", R"({ "type": "Engine.PhysicsSettings", "gravity": [0, -5, 0],
        "ignoredLayerPairs": [ { "a": 8, "b": 9 }, { "a": 3, "b": 3 } ] })");
    Runtime runtime;
    PhysicsWorld& physics = runtime.Physics();
    EXPECT_FLOAT_EQ(physics.Gravity().y, -5.0f);
    EXPECT_FALSE(physics.LayersCollide(8, 9));
    EXPECT_FALSE(physics.LayersCollide(9, 8));
    EXPECT_FALSE(physics.LayersCollide(3, 3));
    // Pairs that are not listed go on colliding, even when one of their layers appears in another
    // pair.
    EXPECT_TRUE(physics.LayersCollide(8, 10));
    EXPECT_TRUE(physics.LayersCollide(0, 31));
}

} // namespace
} // namespace PhysicsTest
