/*
 * Boots the service stack in a headless runtime from scene and settings JSON held in temporary
 * content, then checks which objects survive and which scene events are raised. The usual path is
 * Boot(), which loads InitScene, followed by RunHeadless or Tick to advance frames, and then a
 * look at the persistent scene, the scene manager or the recorded event texts. Scenes() and
 * Follow() rely on a scene manager that exists once Boot() has run. SetUp clears the process-wide
 * boot state and settings, so one test's boot does not count as the first one for the next.
 */
#include "support/TempContent.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/boot/EditorExtensions.h"
#include "core/boot/Initializer.h"
#include "core/boot/NimbraSettings.h"
#include "core/boot/SceneManager.h"
#include "core/boot/ServiceInitializer.h"
#include "core/time/MonoHelpers.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Nimbra::LoadSceneResult;
using Nimbra::SceneManager;
using Nimbra::SceneName;

namespace {

/// A service loader that reports loaded a given number of frames after it was started.
class FrameCountLoader : public Nimbra::ServiceInitializer {
public:
    int framesToLoad = 0;
    // Only the frame number is kept, so a loader with framesToLoad 0 counts as loaded in the very
    // frame it was started.
    void StartLoad(Engine::Component&) override { _startFrame = Engine::Time::FrameCount(); }
    bool IsLoaded() const override
    {
        // A loader started in frame 0 with framesToLoad 3 reports false in frames 0 to 2 and true
        // from frame 3 on. The cast keeps the sum in the unsigned type of the start frame.
        return Engine::Time::FrameCount() >= _startFrame + static_cast<std::uint64_t>(framesToLoad);
    }
    void Fields(Engine::FieldVisitor& v) override
    {
        // The base class visits its own fields first. The name given below must match the
        // "framesToLoad" key in the loader templates, or their values would not arrive here.
        ServiceInitializer::Fields(v);
        v.Field("framesToLoad", framesToLoad);
    }

private:
    std::uint64_t _startFrame = 0;
};

// The component type is looked up by its registered name, so RegisterTypes() has to run before
// this scene is loaded.
const std::string InitScene = R"({ "objects": [ { "name": "Initializer", "components": [ { "type": "Nimbra.Initializer" } ] } ] })";
const std::string GameScene = R"({ "objects": [ { "name": "Marker" } ] })";
// Names Game because the default first scene is InitScene; a boot that ends in Game therefore
// shows that this asset was read.
const std::string Settings = R"({ "type": "Nimbra.NimbraSettings", "firstSceneToLoad": "Game" })";

std::map<std::string, std::string> BootContent()
{
    return {{"scenes/InitScene.json", InitScene},
            {"scenes/Game.json", GameScene},
            {"settings/NimbraSettings.json", Settings}};
}

std::string Name(SceneName n) { return Nimbra::ToString(n); }

class BootTest : public ::testing::Test {
protected:
    // Types are registered here, before a test loads any scene that names them. Resetting the
    // Initializer's process state makes the next Boot() act as the first one, which creates the
    // services.
    void SetUp() override
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Engine::ComponentRegistry::Register<FrameCountLoader>("Test.FrameCountLoader");
        Nimbra::Initializer::ResetProcessStateForTests();
        Nimbra::NimbraSettings::SetInstance(nullptr);
    }
    void TearDown() override { Nimbra::NimbraSettings::SetInstance(nullptr); }

    // Dereferences the cast result without a check, so call it only while a SceneManager is the
    // registered instance, that is after Boot().
    SceneManager& Scenes() { return *dynamic_cast<SceneManager*>(SceneManager::Instance()); }

    /// Follows every scene event as text, e.g. "started Game", "ended Success Game".
    void Follow()
    {
        Scenes().SubscribeOnSceneLoadStartedEvent([this](SceneName n) { events.push_back("started " + Name(n)); });
        Scenes().SubscribeOnSceneLoadEndedEvent([this](LoadSceneResult r, SceneName n) {
            const char* text = r == LoadSceneResult::Success ? "Success" : r == LoadSceneResult::Failed ? "Failed" : "Interrupted";
            events.push_back(std::string("ended ") + text + " " + Name(n));
        });
    }

    // The scene's objects exist when this returns: tests look at the services straight afterwards
    // without running a frame.
    void Boot() { Engine::SceneLoader::Current().LoadScene("InitScene"); }

    // Keeps the order of the scene's roots, which lets tests compare creation order and not just
    // membership.
    std::vector<std::string> PersistentNames()
    {
        std::vector<std::string> names;
        for (const auto& root : Engine::World::Current().PersistentScene().Roots()) {
            names.push_back(root->Name());
        }
        return names;
    }

    // Members are built in declaration order, so the content is in place before the runtime starts
    // and outlives it on destruction.
    TestSupport::TempContent content{BootContent()};
    Engine::Runtime runtime;
    std::vector<std::string> events;
};

// Expected both after the first boot and after a later scene with another Initializer, so a
// duplicated, lost or reordered service fails either comparison.
const std::vector<std::string> ServiceOrder = {"MonoHelpers", "TimeManager", "DataManager", "SceneManager",
                                               "AudioGroupManager", "AudioSettingsManager", "AudioStreamManager",
                                               "InputController", "NetworkManager", "AnalyticsManager"};

} // namespace

TEST_F(BootTest, FirstInitializerCreatesTheTenServicesInOrderAndStartsTheSwitchDuringItsCreation)
{
    Boot();
    EXPECT_EQ(PersistentNames(), ServiceOrder);
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    // With no loader the switch to the first scene has begun within the Initializer's creation.
    EXPECT_TRUE(Scenes().IsLoading());
    // The background load has not yet replaced the active scene, although IsLoading() is already
    // true.
    EXPECT_EQ(Engine::SceneLoader::Current().ActiveSceneName(), "InitScene");

    // The started event was raised inside Boot(), before this subscription, which is why the list
    // below holds the ended event alone.
    Follow();
    runtime.RunHeadless(10);
    EXPECT_EQ(events, (std::vector<std::string>{"ended Success Game"}));
    EXPECT_EQ(Scenes().CurrentScene(), SceneName::Game);
    EXPECT_EQ(PersistentNames(), ServiceOrder); // the services survived, the Initializer went with its scene
    EXPECT_TRUE(Engine::FindObjectsOfType<Nimbra::Initializer>().empty());
}

// The first boot has moved on to Game, so loading InitScene again brings in a second Initializer
// while the services are alive.
TEST_F(BootTest, SceneWithASecondInitializerKeepsTheServicesAndDropsItsInitializerAtOnce)
{
    Boot();
    runtime.RunHeadless(10);
    Nimbra::MonoHelpers* helpers = Nimbra::MonoHelpers::Instance();

    Engine::SceneLoader::Current().LoadScene("InitScene");
    ASSERT_EQ(Engine::World::Current().ActiveScene().Roots().size(), 1u);
    // The duplicate is switched off at once, but its object stays among the roots until the frame
    // has run; the Tick below completes the removal.
    EXPECT_FALSE(Engine::World::Current().ActiveScene().Roots().front()->ActiveSelf());
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_TRUE(Engine::World::Current().ActiveScene().Roots().empty());
    EXPECT_EQ(PersistentNames(), ServiceOrder);
    // Equal names could also come from recreated services; the same pointer shows that the
    // existing helper was kept.
    EXPECT_EQ(Nimbra::MonoHelpers::Instance(), helpers);
}

TEST_F(BootTest, SecondSceneManagerRemovesItself)
{
    Boot();
    Nimbra::ISceneManager* first = SceneManager::Instance();
    Engine::SceneObject& extra = Engine::SceneObject::Create("Extra");
    extra.AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), first);
    // The handle can be asked after the object is gone, whereas the reference must not be used
    // past the Tick that destroys it.
    Engine::Handle<Engine::SceneObject> handle(&extra);
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(handle);
}

// Boot() leaves the load of Game pending, and that is the load the first ChangeScene cuts off. The
// interrupted event must come before the new started event, and it carries InitScene, which here
// is both the active scene and the new target.
TEST_F(BootTest, ChangeDuringABackgroundLoadInterruptsItBeforeTheNewStart)
{
    Boot();
    Follow();
    Scenes().ChangeScene(SceneName::InitScene, true);
    EXPECT_EQ(events, (std::vector<std::string>{"ended Interrupted InitScene", "started InitScene"}));
    runtime.RunHeadless(10);
    EXPECT_EQ(events.back(), "ended Success InitScene");
    EXPECT_EQ(Scenes().CurrentScene(), SceneName::InitScene);

    events.clear();
    // Uses the overload that takes a scene name as text. The earlier load has finished, so no
    // interrupted event comes first.
    Scenes().ChangeScene("Game", true);
    runtime.RunHeadless(10);
    EXPECT_EQ(events, (std::vector<std::string>{"started Game", "ended Success Game"}));
}

TEST_F(BootTest, ImmediateChangeRaisesStartedThenSuccessWithinTheCall)
{
    Boot();
    runtime.RunHeadless(10);
    Follow();
    // Passing false loads within the call: both events are expected without a frame being run in
    // between.
    Scenes().ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Success InitScene"}));
    EXPECT_EQ(Scenes().CurrentScene(), SceneName::InitScene);
}

TEST_F(BootTest, ProgressIsReportedAsAFractionOncePerFrame)
{
    Boot();
    std::vector<float> progress;
    Scenes().SubscribeOnSceneLoadPercentChangedEvent([&](float p) { progress.push_back(p); });
    runtime.RunHeadless(10);
    // Without this check an empty list would pass, because the loop would have nothing to compare.
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0.0f);
        EXPECT_LE(progress[i], 1.0f);
        if (i > 0) {
            EXPECT_GE(progress[i], progress[i - 1]);
        }
    }
}

TEST_F(BootTest, BrokenSceneIsLoggedAndReportedAsFailedAndTheServiceStaysUsable)
{
    Boot();
    runtime.RunHeadless(10);
    // Game was reached with the good scene before this overwrites it with one whose component type
    // is not registered.
    content.Write("scenes/InitScene.json", R"({ "objects": [ { "name": "X", "components": [ { "type": "No.Such" } ] } ] })");
    // The earlier boot has already loaded InitScene, so cached content is dropped to make the next
    // load read the broken text.
    Engine::Resources::ClearCache();
    Follow();
    Engine::LogCapture log;
    Scenes().ChangeScene(SceneName::InitScene, false);
    // The second request follows a failed immediate load and takes the background path, so both
    // paths are covered and the first failure must not block the next request.
    Scenes().ChangeScene(SceneName::InitScene, true);
    runtime.RunHeadless(10);
    EXPECT_EQ(events, (std::vector<std::string>{"started InitScene", "ended Failed InitScene", "started InitScene",
                                                "ended Failed InitScene"}));
    // Other services may log info lines meanwhile; the failures are the two errors.
    std::size_t errors = 0;
    for (const auto& line : log.Lines()) {
        if (line.level == Engine::Log::Level::Error) {
            ++errors;
            EXPECT_NE(line.text.find("No.Such"), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(errors, 2u);
    EXPECT_EQ(Scenes().CurrentScene(), SceneName::Game);
}

TEST_F(BootTest, NamesThatAreNoSceneAreArgumentErrors)
{
    Boot();
    // Differs from the valid "Game" only in the case of its first letter, so matching is
    // case-sensitive.
    EXPECT_THROW(Scenes().ChangeScene("game", true), std::invalid_argument);
    // CurrentScene() goes by the active scene's name, and "Elsewhere" matches no SceneName.
    Engine::World::Current().SetActiveScene(Engine::World::Current().CreateScene("Elsewhere"));
    EXPECT_THROW(Scenes().CurrentScene(), std::invalid_argument);
}

TEST_F(BootTest, BootWaitsForLoadersAndGoesOnOneEndOfFrameAfterTheLastIsSeenLoaded)
{
    // The templates have to be written before Boot(), which starts the loaders. Quick is loaded in
    // its starting frame, so the delay comes from Slow alone.
    content.Write("templates/loaders/Quick.json",
                  R"({ "name": "Quick", "components": [ { "type": "Test.FrameCountLoader", "framesToLoad": 0 } ] })");
    content.Write("templates/loaders/Slow.json",
                  R"({ "name": "Slow", "components": [ { "type": "Test.FrameCountLoader", "framesToLoad": 3 } ] })");
    Boot();
    // The scene switch is held back while loaders are pending, unlike the boot without loaders,
    // where it begins at once.
    EXPECT_FALSE(Scenes().IsLoading());
    std::uint64_t startedAt = 0;
    Scenes().SubscribeOnSceneLoadStartedEvent([&](SceneName) { startedAt = Engine::Time::FrameCount(); });
    runtime.RunHeadless(10);
    // Slow is first seen loaded at the end of frame 3; the boot waits one more end of frame.
    EXPECT_EQ(startedAt, 4u);
}

TEST_F(BootTest, MissingSettingsAssetFallsBackToAFreshDefault)
{
    // The fixture's content has settings that name Game, so reading InitScene below shows that the
    // lookup used this newer content and, finding no asset, took the default.
    TestSupport::TempContent empty({{"scenes/Game.json", GameScene}});
    auto settings = Nimbra::EditorExtensions::LoadOrCreateSettingsAsset<Nimbra::NimbraSettings>(
        Nimbra::NimbraSettings::SettingsAssetPath, Nimbra::NimbraSettings::ResourcesPath);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->firstSceneToLoad, SceneName::InitScene);
    EXPECT_TRUE(settings->sceneNames.empty());
    EXPECT_EQ(Nimbra::NimbraSettings::Instance()->firstSceneToLoad, SceneName::InitScene);
}
