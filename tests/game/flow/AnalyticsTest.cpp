/*
 * Runs the game's state changes and checks the level events written to a temporary events.jsonl,
 * then checks how the social SDK is started and how it pauses the game. Level tests move
 * GameManager through its states and read the file back after the changes. The SDK tests install a
 * fake that counts calls and keeps the callback it was given. Prefs, SDKs, settings and the events
 * directory are process-wide, so the fixture resets them around each test.
 */
#include "core/RegisterNimbraTypes.h"
#include "engine/core/RegisterEngineTypes.h"
#include "core/boot/Initializer.h"
#include "core/boot/NimbraSettings.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/analytics/ISocialSdk.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/json/JsonSerializer.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "flow/AnalyticsManager.h"
#include "flow/FBInitializer.h"
#include "flow/GameManager.h"
#include "flow/RegisterGameTypes.h"
#include "racers/PlayerData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using Engine::JsonValue;
using Game::GameManager;
using Game::GameState;

namespace {

// Only builds a path and creates nothing on disk. The random suffix keeps separate runs from
// sharing a file.
std::filesystem::path FreshDirectory(const char* what)
{
    std::random_device random;
    return std::filesystem::temp_directory_path() / (std::string("spirel-") + what + "-" + std::to_string(random()));
}

/// The level events of an events.jsonl, as "event" plus the params object.
struct LevelEvent {
    std::string event;
    JsonValue params;
};

// Reads the whole file afresh on each call, so the result holds every level event so far, in
// order. A file that doesn't exist yet gives an empty list. Other events are skipped, but each
// line must be JSON with an "event" member, and level events need "params", because the lookups
// are dereferenced unchecked.
std::vector<LevelEvent> LevelEvents(const std::filesystem::path& file)
{
    std::vector<LevelEvent> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        JsonValue value = Engine::JsonSerializer::FromJson(line);
        const std::string& name = value.Find("event")->AsString();
        if (name == "level_start" || name == "level_finish") {
            events.push_back({name, *value.Find("params")});
        }
    }
    return events;
}

// Naming the Object type lets a braced list of key and value pairs build the value to compare
// with.
JsonValue Params(JsonValue::Object members) { return JsonValue(std::move(members)); }

class LevelEventsTest : public ::testing::Test {
protected:
    // Runs after the runtime member is constructed and before any scene object exists. The
    // in-memory prefs start empty, which is why the first level reports number 1 and count 1.
    void SetUp() override
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Game::RegisterTypes();
        Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SetEventsDirectory(dataDir);
        Engine::IAnalyticsSdk::SetCurrent(nullptr);
        Engine::ISocialSdk::SetCurrent(nullptr);
        Nimbra::Initializer::ResetProcessStateForTests();
        Nimbra::NimbraSettings::SetInstance(nullptr);
    }
    void TearDown() override
    {
        // The events directory is unset before the folder is deleted at the end of this method.
        // Deleting a folder that was never created is harmless.
        Engine::SetEventsDirectory({});
        Engine::IAnalyticsSdk::SetCurrent(nullptr);
        Engine::ISocialSdk::SetCurrent(nullptr);
        Engine::PrefsStore::SetCurrent(nullptr);
        Nimbra::NimbraSettings::SetInstance(nullptr);
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path EventsFile() const { return dataDir / "events.jsonl"; }

    // Members are destroyed in reverse order, so the runtime goes before this path, though both
    // outlive TearDown.
    std::filesystem::path dataDir = FreshDirectory("events");
    Engine::Runtime runtime;
};

} // namespace

TEST_F(LevelEventsTest, BootedGameReportsLevelStartsAndFinishesWithTheStoredProgress)
{
    Engine::SceneLoader::Current().LoadScene("InitScene");
    runtime.RunHeadless(10);
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GameState(), GameState::MainMenu);
    ASSERT_NE(Game::AnalyticsManager::Instance(), nullptr);
    EXPECT_TRUE(LevelEvents(EventsFile()).empty());

    game->SetGameState(GameState::Gameplay);
    ASSERT_EQ(game->GameState(), GameState::Gameplay);
    std::vector<LevelEvent> events = LevelEvents(EventsFile());
    // An ASSERT, because indexing below would run past the end of a shorter list.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "level_start");
    EXPECT_EQ(events[0].params, Params({{"level_number", 1}, {"level_count", 1}}));

    // A level lost after 75 seconds reports the seconds component, 15.
    game->SetLevelStartTime(GameManager::Clock::now() - std::chrono::seconds(75));
    game->SetGameState(GameState::Lose);
    events = LevelEvents(EventsFile());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, "level_finish");
    EXPECT_EQ(events[1].params, Params({{"level_number", 1}, {"level_count", 1}, {"result", "lose"}, {"time", 15}}));

    // A won level reports the level just played; the scene's Level raises it afterwards.
    game->SetGameState(GameState::MainMenu);
    game->SetGameState(GameState::Gameplay);
    game->SetGameState(GameState::BonusSection);
    game->SetLevelStartTime(GameManager::Clock::now() - std::chrono::seconds(125));
    game->SetGameState(GameState::Win);
    game->SetGameState(GameState::MainMenu);
    game->SetGameState(GameState::Gameplay);

    events = LevelEvents(EventsFile());
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].params, Params({{"level_number", 1}, {"level_count", 2}}));
    EXPECT_EQ(events[3].event, "level_finish");
    EXPECT_EQ(events[3].params, Params({{"level_number", 1}, {"level_count", 2}, {"result", "win"}, {"time", 5}}));
    EXPECT_EQ(events[4].event, "level_start");
    EXPECT_EQ(events[4].params, Params({{"level_number", 2}, {"level_count", 3}}));
    // The count is stored as well as reported: three starts, one of them after a loss.
    EXPECT_EQ(Engine::PrefsStore::Current().GetInt("LevelCount_d_int", 0), 3);
}

TEST_F(LevelEventsTest, RefusedFinishSendsNothing)
{
    auto& game = Engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
    Engine::SceneObject::Create("AnalyticsManager").AddComponent<Game::AnalyticsManager>();
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    // No level is running yet, so this Lose must send nothing. The two after the Win must not
    // either, which leaves one start and one finish.
    game.SetGameState(GameState::Lose);
    game.SetGameState(GameState::Gameplay);
    game.SetGameState(GameState::Win);
    game.SetGameState(GameState::Lose);
    game.SetGameState(GameState::Lose);
    std::vector<LevelEvent> events = LevelEvents(EventsFile());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "level_start");
    EXPECT_EQ(events[1].event, "level_finish");
}

TEST_F(LevelEventsTest, SceneWithoutAReporterStillStartsTheRaceAndSaysWhatWentUnreported)
{
    auto& game = Engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    // Capturing begins just before the state change that should log the error.
    Engine::LogCapture log;
    game.SetGameState(GameState::Gameplay);
    EXPECT_EQ(game.GameState(), GameState::Gameplay);
    // The start still counts as progress although its event was never written.
    EXPECT_EQ(Game::PlayerData::LevelCount(), 1);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "No analytics reporter in the scene: level_start not reported"));
    EXPECT_TRUE(LevelEvents(EventsFile()).empty());
}

TEST_F(LevelEventsTest, LaterReporterDropsOnlyItsComponent)
{
    auto& first = Engine::SceneObject::Create("First").AddComponent<Game::AnalyticsManager>();
    Engine::SceneObject& secondObject = Engine::SceneObject::Create("Second");
    // Handles are used because the tick below destroys the second component, which would leave a
    // plain reference dangling. A handle turns false once its target is gone, so the two handles
    // show that the component went and its object stayed.
    Engine::Handle<Game::AnalyticsManager> second(&secondObject.AddComponent<Game::AnalyticsManager>());
    Engine::Handle<Engine::SceneObject> secondObjectHandle(&secondObject);
    EXPECT_EQ(Game::AnalyticsManager::Instance(), &first);
    // The first reporter has moved to the persistent scene before any frame has run.
    EXPECT_EQ(first.GetSceneObject().GetScene(), &Engine::World::Current().PersistentScene());
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(second);
    EXPECT_TRUE(secondObjectHandle);
}

namespace {

// A social SDK whose readiness the test decides; counts what the game asks of it.
class FakeSocialSdk : public Engine::ISocialSdk {
public:
    // Kept outside the fake so the test can read the numbers after handing the SDK over.
    struct Counts {
        int init = 0;
        int activate = 0;
    };
    FakeSocialSdk(Counts& counts, bool initializedAlready, bool initSucceeds)
        : _counts(counts), _initialized(initializedAlready), _initSucceeds(initSucceeds)
    {
    }
    bool IsInitialized() const override { return _initialized; }
    // Completes at once, inside the call, and reports completion even when starting failed. The
    // flag and the hide callback are set first, so code run by onInitComplete already sees the
    // outcome through IsInitialized.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override
    {
        ++_counts.init;
        _initialized = _initSucceeds;
        hide = std::move(onHideGame);
        onInitComplete();
    }
    void ActivateApp() override { ++_counts.activate; }

    // Public so that a test can play the part of the overlay. It stays empty until Init is called.
    std::function<void(bool)> hide;

private:
    // A reference, so the counts must outlive every Init and ActivateApp call.
    Counts& _counts;
    bool _initialized;
    bool _initSucceeds;
};

} // namespace

TEST_F(LevelEventsTest, SocialSdkIsStartedOnceAndActivatedWhenReady)
{
    // init and activate are the expected call counts, and logged is the expected message, or null
    // where the log isn't checked.
    struct Case {
        const char* what;
        bool initializedAlready;
        bool initSucceeds;
        int init;
        int activate;
        const char* logged;
    };
    const Case cases[] = {
        {"fresh SDK", false, true, 1, 1, "Success to Initialize the Facebook SDK"},
        {"SDK that fails to start", false, false, 1, 0, "Failed to Initialize the Facebook SDK"},
        {"SDK started elsewhere", true, true, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        FakeSocialSdk::Counts counts;
        Engine::ISocialSdk::SetCurrent(std::make_unique<FakeSocialSdk>(counts, c.initializedAlready, c.initSucceeds));
        // Created before the component, since the SDK is started while AddComponent runs; no frame
        // is ticked in this loop.
        Engine::LogCapture log;
        auto& first = Engine::SceneObject::Create("FBInitializer").AddComponent<Game::FBInitializer>();
        EXPECT_EQ(Game::FBInitializer::Instance(), &first) << c.what;
        // A copy in a later scene leaves the SDK alone.
        Engine::SceneObject& copy = Engine::SceneObject::Create("Copy");
        copy.AddComponent<Game::FBInitializer>();
        EXPECT_EQ(Game::FBInitializer::Instance(), &first) << c.what;
        // Counted after the copy was added, so a copy that also started or activated the SDK would
        // show up as an extra call.
        EXPECT_EQ(counts.init, c.init) << c.what;
        EXPECT_EQ(counts.activate, c.activate) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(Engine::Log::Level::Info, c.logged)) << c.what;
        }
        // Both objects go before the next case, which needs an empty Instance to make its own
        // initializer the first. The ASSERT ends the test if one is left over.
        Engine::DestroyImmediate(first.GetSceneObject());
        Engine::DestroyImmediate(copy);
        ASSERT_EQ(Game::FBInitializer::Instance(), nullptr);
    }
}

TEST_F(LevelEventsTest, SocialOverlayStopsTheGameWhileItCoversIt)
{
    FakeSocialSdk::Counts counts;
    auto sdk = std::make_unique<FakeSocialSdk>(counts, false, true);
    // Taken before the move, because sdk no longer owns the fake afterwards and the test still
    // needs to reach its callback.
    FakeSocialSdk* fake = sdk.get();
    Engine::ISocialSdk::SetCurrent(std::move(sdk));
    Engine::SceneObject::Create("FBInitializer").AddComponent<Game::FBInitializer>();
    ASSERT_TRUE(fake->hide);
    // The argument tells whether the game is visible: false sets the time scale to 0, and true
    // brings it back to 1.
    fake->hide(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    fake->hide(true);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}
