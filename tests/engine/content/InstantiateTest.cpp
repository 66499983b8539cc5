/*
 * Checks how a template becomes live objects: when components wake, how reference paths resolve,
 * how overrides on nested instances apply, and what remains after a failure. Instantiate builds
 * the tree and sets its references before it wakes anything, and the tests lean on that order.
 * They observe it through the shared call log, which SetUp clears, and by comparing handles with
 * the objects that At finds by path. Templates come from fixture files, from files written into a
 * TempContent folder, or from text parsed in the test.
 */
#include "ContentTestTypes.h"

#include "engine/content/ContentError.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace ContentTest;
using Engine::ObjectTemplate;
using Engine::Resources;
using Engine::SceneObject;
using Strings = std::vector<std::string>;

namespace {

/// Makes a copy of `spawn` under itself while its own fields are being read, before its reference.
class Nester : public Engine::Component {
public:
    std::shared_ptr<ObjectTemplate> spawn;
    // Set by the first visit that finds a template in spawn; from then on it keeps Fields from
    // making another copy.
    Engine::Handle<Engine::SceneObject> made;
    Engine::Handle<Probe> probe;

    // The order matters. spawn is read first, so there is a template to copy, and probe last, so a
    // reference of the outer object is still to be read after a whole inner Instantiate has run.
    void Fields(Engine::FieldVisitor& v) override
    {
        v.Field("spawn", spawn);
        if (spawn && !made) {
            made = Engine::Handle<Engine::SceneObject>(&Engine::Instantiate(*spawn, &GetTransform()));
        }
        v.Field("probe", probe);
    }
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTypes();
        // Nester is local to this file, so it is registered here. SetUp runs before each test and
        // repeats the same pair of type and name, which the registry accepts.
        Engine::ComponentRegistry::Register<Nester>("Test.Nester");
        Resources::SetContentRoot(FixtureRoot());
        TestSupport::Calls().clear();
    }

    static std::shared_ptr<ObjectTemplate> Template(const std::string& path)
    {
        auto loaded = Resources::Load<ObjectTemplate>(path);
        EXPECT_NE(loaded, nullptr) << path;
        return loaded;
    }

    // The path starts below root and leaves out root's own name: At(ring, "Body/Sparkle") goes
    // down two levels.
    static SceneObject& At(SceneObject& root, const std::string& path)
    {
        Engine::Transform* found = root.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->GetSceneObject();
    }

    Engine::Runtime runtime;
};

} // namespace

TEST_F(InstantiateTest, WakesInHierarchyOrderOnceEveryReferenceIsSet)
{
    auto ring = Template("Ring");
    EXPECT_TRUE(TestSupport::Calls().empty()) << "checking the template on load must not wake anything";

    // Waking goes depth first, parents before children: Sparkle, under Body, wakes before Tail,
    // which is Body's sibling.
    Engine::Instantiate(*ring);
    // Ring's Awake already sees Sparkle, which is built later and wakes later.
    EXPECT_EQ(TestSupport::Calls(), (Strings{"ring.Awake other=sparkle", "body.Awake other=ring",
                                             "sparkle.Awake other=ring", "tail.Awake other=sparkle"}));
}

TEST_F(InstantiateTest, ResolvesRelativeAbsoluteParentAndTypedReferences)
{
    SceneObject& ring = Engine::Instantiate(*Template("Ring"));
    SceneObject& body = At(ring, "Body");
    SceneObject& sparkle = At(ring, "Body/Sparkle");
    SceneObject& tail = At(ring, "Tail");

    // other ends at a Probe component while anchor ends at the object itself, so the type of the
    // field decides what a path yields.
    Probe* ringProbe = ring.GetComponent<Probe>();
    EXPECT_EQ(ringProbe->other.Get(), sparkle.GetComponent<Probe>());
    EXPECT_EQ(ringProbe->anchor.Get(), &body);

    Probe* bodyProbe = body.GetComponent<Probe>();
    EXPECT_EQ(bodyProbe->other.Get(), ringProbe);
    EXPECT_EQ(bodyProbe->anchor.Get(), &body);
    // "" is the holder's own object; the interface field takes the first component implementing it.
    EXPECT_EQ(bodyProbe->ping.Get(), body.GetComponent<Pinger>());

    Probe* sparkleProbe = sparkle.GetComponent<Probe>();
    EXPECT_EQ(sparkleProbe->other.Get(), ringProbe);
    EXPECT_EQ(sparkleProbe->anchor.Get(), &ring);
    EXPECT_EQ(sparkleProbe->ping.Get(), body.GetComponent<Pinger>());

    Probe* tailProbe = tail.GetComponent<Probe>();
    EXPECT_EQ(tailProbe->other.Get(), sparkleProbe);
    // A handle that was given no target tests false.
    EXPECT_FALSE(tailProbe->anchor);
}

TEST_F(InstantiateTest, EveryCopyReferencesItsOwnObjects)
{
    auto ring = Template("Ring");
    SceneObject& first = Engine::Instantiate(*ring);
    SceneObject& second = Engine::Instantiate(*ring);
    // The later copy could wrongly pick up objects of the earlier one. The first is checked only
    // after both exist, which shows that building the second did not redirect it.
    EXPECT_EQ(second.GetComponent<Probe>()->anchor.Get(), &At(second, "Body"));
    EXPECT_EQ(first.GetComponent<Probe>()->anchor.Get(), &At(first, "Body"));
}

TEST_F(InstantiateTest, TemplateInstancesTakeOverridesAndKeepTheirOwnPaths)
{
    SceneObject& garage = Engine::Instantiate(*Template("Garage"));
    ASSERT_EQ(garage.GetTransform().ChildCount(), 2u);
    SceneObject& left = At(garage, "Left");
    SceneObject& right = At(garage, "Right");

    EXPECT_EQ(left.GetTransform().LocalPosition(), (Engine::Vec3{-1, 0, 0}));
    EXPECT_NEAR(left.GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(left.GetTransform().LocalScale(), (Engine::Vec3{2, 2, 2}));
    // "/Ring/Body" inside the template names the renamed copy's own Body.
    EXPECT_EQ(left.GetComponent<Probe>()->anchor.Get(), &At(left, "Body"));
    EXPECT_EQ(right.GetComponent<Probe>()->anchor.Get(), &At(right, "Body"));

    EXPECT_FALSE(right.ActiveSelf());
    EXPECT_EQ(right.Layer(), 5);
    EXPECT_EQ(At(right, "Body").Layer(), 0) << "an override applies to the instance's root only";
    // Only the active copy woke.
    EXPECT_EQ(TestSupport::Calls().size(), 4u);
    // Each copy logs four calls, for ring, body, sparkle and tail, so switching Right on takes the
    // count from 4 to 8.
    right.SetActive(true);
    EXPECT_EQ(TestSupport::Calls().size(), 8u);
}

TEST_F(InstantiateTest, PlacementIsLocalToTheParentAndWakingWaitsForAnActiveParent)
{
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    // Switched off before the copy is made, so the copy is built and placed under an inactive
    // parent and its wake has to wait.
    parent.SetActive(false);

    SceneObject& copy = Engine::Instantiate(*Template("Everything"), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (Engine::Vec3{1, 2, 3}));
    // The parent stands at x = 10 and the copy at local x = 1, which gives 11 in the world.
    EXPECT_NEAR(copy.GetTransform().Position().x, 11.0f, 1e-4f);
    EXPECT_TRUE(TestSupport::Calls().empty());

    parent.SetActive(true);
    // One entry is expected: the Probe on the child logs its wake, while the root's Everything
    // adds nothing.
    EXPECT_EQ(TestSupport::Calls(), (Strings{"child.Awake other=-"}));
}

TEST_F(InstantiateTest, AFailedInstantiateLeavesNothingBehind)
{
    // "Gone" names no object, so the reference fails after the object and its Probe have been
    // described correctly.
    const std::string text =
        R"({ "name": "Half", "components": [{ "type": "Test.Probe", "tag": "half", "other": "Gone" }] })";
    TempContent content("instantiate-fail");
    content.Write("templates/Half.json", text);
    // A hand-made template skips the load-time check, so Instantiate meets the error itself.
    ObjectTemplate half("templates/Half.json", Engine::ContentValue::Parse(text, "templates/Half.json"));
    // Half would become a root of the active scene, so an equal count afterwards shows that the
    // partly built object was removed.
    const std::size_t roots = Engine::World::Current().ActiveScene().Roots().size();

    EXPECT_THROW(Engine::Instantiate(half), Engine::ContentError);
    EXPECT_EQ(Engine::World::Current().ActiveScene().Roots().size(), roots);
    EXPECT_TRUE(TestSupport::Calls().empty());
    // Read through Load, the same text already fails at loading, because Load checks a template
    // before handing it out.
    EXPECT_THROW(Resources::Load<ObjectTemplate>("Half"), Engine::ContentError);
}

TEST_F(InstantiateTest, ACopyMadeWhileAnotherIsBeingReadKeepsBothApart)
{
    TempContent content("instantiate-nested");
    content.Write("templates/Inner.json",
                  R"({ "name": "Inner", "components": [{ "type": "Test.Probe", "tag": "inner", "anchor": "/Inner" }] })");
    content.Write("templates/Outer.json", R"({ "name": "Outer",
        "components": [{ "type": "Test.Probe", "tag": "outer", "anchor": "Child" },
                       { "type": "Test.Nester", "spawn": "Inner", "probe": "Child#Test.Probe" }],
        "children": [{ "name": "Child", "components": [{ "type": "Test.Probe", "tag": "child", "anchor": "/Outer" }] }] })");

    // The second round starts after a complete nested build, so reference state left over from the
    // first would show here.
    for (int copy = 0; copy < 2; ++copy) {
        SceneObject& outer = Engine::Instantiate(*Template("Outer"));
        const Nester& nester = *outer.GetComponent<Nester>();
        ASSERT_NE(nester.made.Get(), nullptr);
        SceneObject& inner = *nester.made.Get();
        EXPECT_EQ(inner.GetTransform().Parent(), &outer.GetTransform());
        // "/Inner" is absolute within the inner file: it names the root of that copy, even though
        // the copy hangs below Outer in the scene.
        EXPECT_EQ(inner.GetComponent<Probe>()->anchor.Get(), &inner);
        // Read before and after the inner copy was built: both still resolved in the outer file.
        EXPECT_EQ(outer.GetComponent<Probe>()->anchor.Get(), &At(outer, "Child"));
        EXPECT_EQ(nester.probe.Get(), At(outer, "Child").GetComponent<Probe>());
        EXPECT_EQ(At(outer, "Child").GetComponent<Probe>()->anchor.Get(), &outer);
    }
}

TEST_F(InstantiateTest, ACopyAfterAFailedOneStartsClean)
{
    // The "." reference comes first and is good, so the reader has already taken in one reference
    // when the next component fails.
    const std::string text = R"({ "name": "Half", "children": [{ "name": "Body", "components": [
        { "type": "Test.Probe", "tag": "half", "other": "." },
        { "type": "Test.Everything", "springs": [{}, { "anchor": "../Gone" }] }] }] })";
    ObjectTemplate half("templates/Half.json", Engine::ContentValue::Parse(text, "templates/Half.json"));
    // Both attempts must give the same path, field and message; leftovers of the first would
    // change what the second reports.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Engine::Instantiate(half);
            FAIL() << "expected a ContentError";
        } catch (const Engine::ContentError& e) {
            EXPECT_EQ(e.ObjectPath(), "/Half/Body");
            // Records count from zero, so springs[1] is the second one; the empty record before it
            // has no reference that could fail. From /Half/Body the ".." climbs to /Half, and
            // "Gone" is looked for there, which is why the message ends in "under /Half".
            EXPECT_EQ(e.FieldName(), "Test.Everything.springs[1].anchor");
            EXPECT_EQ(e.Problem(), "dangling reference \"../Gone\": no object \"Gone\" under /Half");
        }
    }
    // The failed copy's references and objects are gone: the next copy resolves only its own.
    SceneObject& ring = Engine::Instantiate(*Template("Ring"));
    EXPECT_EQ(ring.GetComponent<Probe>()->anchor.Get(), &At(ring, "Body"));
    EXPECT_EQ(At(ring, "Body").GetComponent<Probe>()->other.Get(), ring.GetComponent<Probe>());
}
