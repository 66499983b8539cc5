/*
 * Checks scene loading, both in one call and spread over frames. In either case the new scene
 * takes over only after it has been built in full, so a failure leaves the active scene as it was.
 * The tests follow this through handles, which turn false when their object is destroyed, through
 * the scenes that World can find and through the shared call log. An async load moves on while
 * runtime.Tick runs, so the tests drive it with loops that have an upper bound.
 */
#include "ContentTestTypes.h"

#include "engine/content/ContentError.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace ContentTest;
using Engine::ContentError;
using Engine::Handle;
using Engine::Resources;
using Engine::SceneLoader;
using Engine::SceneObject;
using Engine::World;
using Strings = std::vector<std::string>;

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTypes();
        Resources::SetContentRoot(FixtureRoot());
        TestSupport::Calls().clear();
    }

    // Returns a handle and not a pointer, so a test can still ask after a scene swap whether the
    // object exists; a raw pointer would dangle.
    static Handle<SceneObject> Find(const std::string& path)
    {
        return Handle<SceneObject>(World::Current().ActiveScene().Find(path));
    }

    // Must stay above loader: members are initialised in the order of declaration, so
    // SceneLoader::Current() is asked only once the runtime exists.
    Engine::Runtime runtime;
    SceneLoader& loader = SceneLoader::Current();
};

// A good scene and one that fails only once its objects are half built.
void WriteStartAndBroken(const TempContent& content)
{
    content.Write("scenes/Start.json", R"({ "objects": [{ "name": "Begin", "components": [{ "type": "Test.Probe", "tag": "begin" }] }] })");
    // Half is sound and comes first, so one object has been read before Bad's reference to
    // "/Nowhere" fails.
    content.Write("scenes/Broken.json", R"({ "objects": [
        { "name": "Half", "components": [{ "type": "Test.Probe", "tag": "half" }] },
        { "name": "Bad", "components": [{ "type": "Test.Probe", "tag": "bad", "other": "/Nowhere" }] } ] })");
}

} // namespace

TEST_F(SceneLoaderTest, LoadSceneBuildsTheFileAndWakesItsRootsInFileOrder)
{
    loader.LoadScene("First");
    EXPECT_EQ(loader.ActiveSceneName(), "First");
    // A root's whole subtree wakes before the next root. The names in the log are the tags of the
    // probes, so the instance called SceneRing still logs "ring".
    EXPECT_EQ(TestSupport::Calls(),
              (Strings{"walls.Awake other=-", "watcher.Awake other=walls", "ring.Awake other=sparkle",
                       "body.Awake other=ring", "sparkle.Awake other=ring", "tail.Awake other=sparkle"}));

    // A template instance in a scene, with its overrides.
    Handle<SceneObject> ring = Find("/SceneRing");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->GetTransform().LocalPosition(), (Engine::Vec3{0, 5, 0}));
    // The instance has a new name in the scene, yet its anchor still ends at its own Body.
    EXPECT_EQ(ring->GetComponent<Probe>()->anchor.Get(), Find("/SceneRing/Body").Get());
}

TEST_F(SceneLoaderTest, LoadSceneReplacesTheActiveSceneAndKeepsPersistentObjects)
{
    loader.LoadScene("First");
    SceneObject& keeper = SceneObject::Create("Keeper");
    // Moves keeper into the persistent scene, so it is no longer part of First when First is
    // unloaded.
    Engine::MarkPersistent(keeper);
    Handle<SceneObject> keeperHandle(&keeper);
    Handle<SceneObject> watcher = Find("/Watcher");
    // Drops the wakes of First, so the seven entries counted below come from the swap alone.
    TestSupport::Calls().clear();

    loader.LoadScene("Second");
    EXPECT_EQ(loader.ActiveSceneName(), "Second");
    EXPECT_FALSE(watcher);
    EXPECT_TRUE(keeperHandle);
    EXPECT_EQ(keeper.GetScene(), &World::Current().PersistentScene());
    EXPECT_EQ(World::Current().FindScene("First"), nullptr);
    // The old scene's six probes are torn down before the new one wakes.
    ASSERT_EQ(TestSupport::Calls().size(), 7u);
    EXPECT_EQ(TestSupport::Calls().back(), "finish.Awake other=-");
}

TEST_F(SceneLoaderTest, ABrokenSceneLeavesTheOldSceneAsItWas)
{
    TempContent content("broken-sync");
    WriteStartAndBroken(content);
    loader.LoadScene("Start");
    Handle<SceneObject> begin = Find("/Begin");
    // Emptied after Start has woken, so any entry found later would come from the failed load.
    TestSupport::Calls().clear();

    try {
        loader.LoadScene("Broken");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "scenes/Broken.json");
        EXPECT_EQ(e.ObjectPath(), "/Bad");
        EXPECT_EQ(e.FieldName(), "Test.Probe.other");
    }
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
    EXPECT_TRUE(begin);
    EXPECT_EQ(World::Current().FindScene("Broken"), nullptr);
    EXPECT_TRUE(TestSupport::Calls().empty()) << "nothing of the broken scene woke, nothing of the old one died";

    // A missing scene throws, unlike a missing asset, for which Resources::Load returns null.
    EXPECT_THROW(loader.LoadScene("NoSuchScene"), ContentError);
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
}

TEST_F(SceneLoaderTest, AsyncLoadRisesOverFramesAndSwapsOnlyAtTheEnd)
{
    loader.LoadScene("First");
    Handle<SceneObject> watcher = Find("/Watcher");
    TestSupport::Calls().clear();

    auto load = loader.LoadSceneAsync("Second");
    EXPECT_EQ(load->SceneName(), "Second");
    // The value before the first frame is recorded too, so the first Tick must already raise it.
    std::vector<float> progress{load->Progress()};
    int frames = 0;
    // The limit of 10 ends the loop if a load never finishes; the ASSERT after it then reports
    // that.
    while (!load->IsDone() && frames < 10) {
        EXPECT_EQ(loader.ActiveSceneName(), "First");
        EXPECT_TRUE(watcher) << "the old scene stays until the last stage";
        // The half-built scene's objects are out of searches.
        EXPECT_EQ(Engine::FindObjectsOfType<Probe>().size(), 6u);
        // The checks above run before each Tick, so the old scene is seen whole up to the frame
        // whose Tick makes the swap.
        runtime.Tick(1 / 60.f);
        progress.push_back(load->Progress());
        ++frames;
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed()) << load->Error();
    EXPECT_GE(frames, 3);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        // Strictly greater: a frame in which the load made no progress would fail here.
        EXPECT_GT(progress[i], progress[i - 1]);
    }
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    EXPECT_EQ(loader.ActiveSceneName(), "Second");
    EXPECT_FALSE(watcher);
    EXPECT_TRUE(Find("/Finish"));
    EXPECT_EQ(TestSupport::Calls().back(), "finish.Awake other=-");
}

TEST_F(SceneLoaderTest, ASecondAsyncLoadAbandonsTheFirst)
{
    loader.LoadScene("First");
    auto first = loader.LoadSceneAsync("Second");
    // Two frames build Second without swapping it in, as a load takes three or more. This leaves a
    // finished but inactive scene to abandon.
    runtime.Tick(1 / 60.f);
    runtime.Tick(1 / 60.f);
    ASSERT_NE(World::Current().FindScene("Second"), nullptr) << "built, waiting to be swapped in";

    auto second = loader.LoadSceneAsync("Third");
    // An abandoned load counts as done as well as failed, so code that waits for IsDone does not
    // wait for ever.
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(first->Failed());
    // The built scene is gone as soon as the second load starts, with no Tick in between.
    EXPECT_EQ(World::Current().FindScene("Second"), nullptr);

    for (int i = 0; i < 5 && !second->IsDone(); ++i) {
        runtime.Tick(1 / 60.f);
    }
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(second->Failed());
    EXPECT_EQ(loader.ActiveSceneName(), "Third");
    // This entry would come from Second's object; its absence shows that the abandoned scene never
    // woke.
    for (const std::string& call : TestSupport::Calls()) {
        EXPECT_NE(call, "finish.Awake other=-");
    }
}

TEST_F(SceneLoaderTest, AnAsyncLoadThatBreaksHalfWayFailsAndKeepsTheOldScene)
{
    TempContent content("broken-async");
    WriteStartAndBroken(content);
    loader.LoadScene("Start");
    Handle<SceneObject> begin = Find("/Begin");

    // A scene file that cannot be found throws from the call itself. Broken content comes to light
    // only during later frames, so it is reported through Failed and Error on the returned load.
    EXPECT_THROW(loader.LoadSceneAsync("NoSuchScene"), ContentError);
    auto load = loader.LoadSceneAsync("Broken");
    for (int i = 0; i < 5 && !load->IsDone(); ++i) {
        runtime.Tick(1 / 60.f);
    }
    ASSERT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    // Matches the text up to "dangling reference" and leaves the rest of the message open.
    EXPECT_NE(load->Error().find("scenes/Broken.json: /Bad: Test.Probe.other: dangling reference"), std::string::npos)
        << load->Error();
    EXPECT_EQ(loader.ActiveSceneName(), "Start");
    EXPECT_TRUE(begin);
    EXPECT_EQ(World::Current().FindScene("Broken"), nullptr);
}
