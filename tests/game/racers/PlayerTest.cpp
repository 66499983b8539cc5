/*
 * Tests the human racer from finger to result: a scripted pointer drag becomes hold values, these
 * lengthen or shorten the Spirel's step, and camera and marker follow. Further tests cover
 * respawn, losing, the bonus walk and the coins credited at its end. PlayerScene supplies the
 * pointer, an in-memory store, the camera, the marker and vectors that record the player's events.
 * Drag only fills the script; the input takes effect when frames are run afterwards. Some tests
 * set the game state or the last bonus platform directly to reach an ending without playing up to
 * it.
 */
#include "RacerFixture.h"

#include "core/data/DataManager.h"
#include "core/input/InputController.h"
#include "engine/content/Resources.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Projector.h"
#include "engine/ui/Canvas.h"
#include "flow/IBonusSectionTracker.h"
#include "racers/InputSettings.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"
#include "racers/PlayerInput.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelRing.h"

namespace RacerTest {
namespace {

using Engine::Vec2;
using Engine::Vec3;
using Game::GameState;
using Game::SpirelState;

/// What the human racer adds to the base, as the content would set it.
struct PlayerWiring {
    std::shared_ptr<Game::InputSettings> input{};
    Engine::SceneObject* camera = nullptr;
    Engine::Projector* marker = nullptr;
    float cameraOffset = 6.0f;
    float cameraSpeed = 3.0f;
    float projSpeed = 1000.0f; // the marker keeps exactly to its aim
    Game::BotPlayer* bot = nullptr;
};

class TestPlayer : public Configured<Game::Player> {
public:
    using Configured::Configured;
    // Writes the fields that content would normally fill, wrapping the raw scene pointers in
    // engine handles.
    void Wire(const PlayerWiring& w)
    {
        _inputSettings = w.input;
        _camera = Engine::Handle<Engine::SceneObject>(w.camera);
        _projector = Engine::Handle<Engine::Projector>(w.marker);
        _cameraOffset = w.cameraOffset;
        _cameraSpeed = w.cameraSpeed;
        _projSpeed = w.projSpeed;
        _botPlayer = Engine::Handle<Game::BotPlayer>(w.bot);
    }
    // Lets a test finish the bonus section on a chosen platform without walking there.
    void SetLastBonusPoint(Game::BonusPlatform platform) { _lastBonusPoint = platform; }
};

/// A bot that stays where it was laid out.
class StillBot : public Configured<Game::BotPlayer> {
public:
    using Configured::Configured;
    // With an empty launch the bot keeps its starting place, so the distance to the player at the
    // finish is the one the test chose.
    void Launch() override {}
};

/// Notes every bonus-section activation.
class Tracker : public Engine::Component, public Game::IBonusSectionTracker {
public:
    int activations = 0;
    void ActivateBonusSection() override { ++activations; }
};

/// Platforms whose multiplier is their index plus 2.
class MultBonusSection : public FakeBonusSection {
public:
    std::optional<Game::BonusPlatform> GetBonusPointPosition(int index, Game::PlayerType type) override
    {
        std::optional<Game::BonusPlatform> p = FakeBonusSection::GetBonusPointPosition(index, type);
        // There may be no platform for an index, and that empty answer is passed on unchanged.
        // Otherwise index 1, for example, gets multiplier 3.
        if (p) {
            p->Mult = static_cast<float>(index) + 2.0f;
        }
        return p;
    }
};

class PlayerScene : public RacerScene {
protected:
    // Declared before pointer, which is constructed from it.
    Engine::ScriptedPointerBackend script;
    Engine::PointerInput pointer{script};
    Engine::SceneObject& camera = Engine::SceneObject::Create("Camera");
    Engine::Projector& marker = Engine::SceneObject::Create("Marker").AddComponent<Engine::Projector>();
    // Filled by the callbacks AddPlayer registers: one hold value for each report, the step's
    // relative place after a gem, and the camera flight time of each respawn.
    std::vector<float> holds;
    std::vector<float> maxStepPlaces;
    std::vector<float> respawns;

    PlayerScene()
    {
        runtime.AddSubsystem(pointer);
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        Engine::SceneObject::Create("PlayerData").AddComponent<Game::PlayerData>();
        Engine::SceneObject::Create("InputController").AddComponent<Nimbra::InputController>();
        camera.GetTransform().SetPosition({0.0f, 7.0f, -100.0f});
        // The screen the input settings are tuned on, so a pixel here is a pixel of the rate.
        Engine::Canvas::SetScreenSize({540.0f, 960.0f});
    }
    ~PlayerScene() override
    {
        // The runtime belongs to a base class and outlives the members of this one, so the pointer
        // must be taken out before it is destroyed.
        runtime.RemoveSubsystem(pointer);
        Engine::PrefsStore::SetCurrent(nullptr);
        // The screen size and the current store are global and must not leak into later tests.
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
    }

    // Builds input settings with a given multiplier. A drag of p pixels asks for p x mult / 60
    // units of step, so 10 pixels at 0.6 make 0.1.
    static std::shared_ptr<Game::InputSettings> Input(float mult)
    {
        auto settings = std::make_shared<Game::InputSettings>();
        SpirelTest::SetFields(*settings, "{\"_inputMult\": " + std::to_string(mult) + "}");
        return settings;
    }

    static void FlatGround() { Box("Ground", Stairs, {0.0f, -0.2f, 45.0f}, {6.0f, 0.4f, 110.0f}); }

    // Adds a wired player and subscribes the recording vectors to its events. The wiring is taken
    // by value, so filling the gaps does not touch the caller's copy. The callbacks capture the
    // fixture, which therefore has to outlive their use.
    TestPlayer& AddPlayer(Vec3 position, PlayerWiring wiring, RacerSetup setup = {})
    {
        if (!wiring.input) {
            wiring.input = Input(0.6f);
        }
        if (!wiring.camera) {
            wiring.camera = &camera;
        }
        if (!wiring.marker) {
            wiring.marker = &marker;
        }
        TestPlayer& player =
            AddRacer<TestPlayer>("Player", position, setup, [&](TestPlayer& p) { p.Wire(wiring); });
        player.Input()->OnHold.Add([this](float v) { holds.push_back(v); });
        player.OnMaxStepChanged.Add([this](float v) { maxStepPlaces.push_back(v); });
        player.OnRespawn.Add([this](float v) { respawns.push_back(v); });
        return player;
    }

    /// Presses at (100, 100) and drags `dy` pixels per frame for `frames` frames after the press.
    void Drag(float dy, int frames)
    {
        Vec2 at{100.0f, 100.0f};
        script.Press(at);
        for (int i = 0; i < frames; ++i) {
            at.y += dy;
            script.Move(at);
        }
    }

    float Step(const TestPlayer& p) const { return p.SpirelSettings()->CurrentStep(); }
    float MinStep(const TestPlayer& p) const { return p.SpirelSettings()->MinStep(); }
};

TEST_F(PlayerScene, DragUpLengthensTheStepFromTheThirdHoldOnAsTheHoldReportsThePreviousFramesMove)
{
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {});
    StartGame();
    StartRace();
    // One press and six moves are queued; no pointer event happens until the frames below run.
    Drag(10.0f, 6);

    Frame(2);
    // The press has no movement and the first move is reported a frame later, so the first two
    // holds are 0 and the first 0.1 arrives in the third frame.
    EXPECT_EQ(holds, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(Step(player), MinStep(player));
    Frame();
    // 10 pixels times 0.6 over the tuned 60 frames a second: a tenth of a unit of step, one frame late.
    ASSERT_EQ(holds.size(), 3u);
    EXPECT_FLOAT_EQ(holds[2], 0.1f);
    EXPECT_GT(Step(player), MinStep(player));
    const float lengthened = Step(player);

    // Held still after the drag: zero requests, and the step glides to all the drag asked for.
    script.Wait(30);
    Frame(30);
    EXPECT_GT(Step(player), lengthened);
    float asked = 0.0f;
    for (float h : holds) {
        asked += h;
    }
    // The step reaches the sum of all holds. Six moves of 0.1 ask for 0.6, and smoothing may delay
    // that amount but must not lose any of it.
    EXPECT_NEAR(Step(player), MinStep(player) + asked, 1e-4f);
    const float settled = Step(player);
    EXPECT_EQ(holds.back(), 0.0f);
    Frame(10);
    EXPECT_FLOAT_EQ(Step(player), settled);

    // Dragging down shortens it again, never below the minimum.
    script.Release();
    Frame();
    // Each frame asks for 40 x 0.6 / 60 = 0.4 less, 12 units over 30 frames, far more than was
    // gained, so the clamp at the minimum must hold.
    Drag(-40.0f, 30);
    Frame(40);
    EXPECT_FLOAT_EQ(Step(player), MinStep(player));
}

TEST_F(PlayerScene, TheSameDragChangesTheStepByTheSameAmountAtThirtySixtyAndAHundredTwentyFramesASecond)
{
    // 120 pixels up over a quarter of a second, then the finger rests: 120 x 0.6 / 60 = 1.2 units of
    // step, however many frames the drag was cut into.
    constexpr float DragPixels = 120.0f;
    constexpr float Expected = DragPixels * 0.6f / 60.0f;
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {});
    StartGame();
    StartRace();
    // The repeated 60 after 120 checks that a rate gives the same result whatever rate ran before
    // it.
    for (const int fps : {30, 60, 120, 60}) {
        SCOPED_TRACE(fps);
        const float before = Step(player);
        // Integer division gives 7, 15 and 30 moves. The pixels per move are divided by the same
        // count, so the total stays at 120 even where the quarter second is not exact.
        const int frames = fps / 4;
        Vec2 at{100.0f, 100.0f};
        script.Press(at);
        for (int i = 0; i < frames; ++i) {
            at.y += DragPixels / static_cast<float>(frames);
            script.Move(at);
        }
        script.Wait(fps / 2).Release();
        // The two extra ticks leave room for the press and the release around the moves and the
        // wait. Ticks are run directly because each rate needs its own frame length.
        for (int i = 0; i < frames + fps / 2 + 2; ++i) {
            runtime.Tick(1.0f / static_cast<float>(fps));
        }
        EXPECT_NEAR(Step(player) - before, Expected, 1e-3f);
        // Back to the shortest step for the next rate.
        player.SpirelSettings()->ChangeCurrentStep(MinStep(player));
    }
}

TEST_F(PlayerScene, WithTheShippedSettingsAQuarterOfTheScreenHeightDragsTheStepFromShortestToLongest)
{
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {.input = Engine::Resources::Load<Game::InputSettings>("InputSettings")});
    StartGame();
    StartRace();
    const float range = player.SpirelSettings()->CurrentMaxStep() - MinStep(player);
    ASSERT_GT(range, 0.0f);
    const struct {
        float screenHeight;
        float share; ///< of the screen height dragged up
        float expected; ///< share of the step range gained
    } cases[] = {{960.0f, 0.25f, 1.0f}, {960.0f, 0.125f, 0.5f}, {1920.0f, 0.25f, 1.0f}, {1920.0f, 0.125f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenHeight) + " px, " + std::to_string(c.share));
        // The width follows the height at 9 to 16, so 960 gives 540 and 1920 gives 1080.
        Engine::Canvas::SetScreenSize({c.screenHeight * 9.0f / 16.0f, c.screenHeight});
        player.SpirelSettings()->ChangeCurrentStep(MinStep(player));
        constexpr int Frames = 30;
        // Spreads the drag over 30 moves; a quarter of 960 is 8 pixels per frame.
        Drag(c.screenHeight * c.share / Frames, Frames);
        script.Wait(30).Release();
        Frame(Frames + 32);
        EXPECT_NEAR((Step(player) - MinStep(player)) / range, c.expected, 0.02f);
    }
}

TEST_F(PlayerScene, DragClampedAtTheMaximumThenAGemReportsTheStepsNewPlaceBelowOne)
{
    FlatGround();
    // A multiplier of 100 turns 20 pixels into about 33 units of step a frame, so the drag runs
    // into the maximum at once.
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {.input = Input(100.0f)});
    StartGame();
    StartRace();
    Drag(20.0f, 10);
    script.Release();
    Frame(30);
    const float max = player.SpirelSettings()->CurrentMaxStep();
    EXPECT_FLOAT_EQ(Step(player), max);

    player.PickItem(Game::CollectedItemType::Gem);
    const float delta = player.SpirelSettings()->MaxStepDeltaPerBonus();
    EXPECT_FLOAT_EQ(player.SpirelSettings()->CurrentMaxStep(), max + delta);
    const float min = MinStep(player);
    ASSERT_EQ(maxStepPlaces.size(), 1u);
    // The gem raises the maximum but leaves the step alone, so the reported place is the old range
    // over the new one, which is below 1.
    EXPECT_FLOAT_EQ(maxStepPlaces[0], (max - min) / (max + delta - min));
    EXPECT_LT(maxStepPlaces[0], 1.0f);
    // The finished drag does not creep on to the new maximum.
    Frame(10);
    EXPECT_FLOAT_EQ(Step(player), max);
}

TEST_F(PlayerScene, AGemThatLeavesNoRangeReportsTheBottomOfIt)
{
    FlatGround();
    auto settings = std::make_shared<Game::SpirelSettings>();
    // Minimum and maximum are both 2 and a gem adds nothing, so the step's place would be 0
    // divided by 0. The expected report is 0.
    SpirelTest::SetFields(*settings, R"({"_minStep": 2, "_maxStep": 2, "_maxStepDeltaPerBonus": 0,
                                         "_animationTimeCurve": [[0, 0.0357], [1, 0.0357]]})");
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {}, {.settings = settings});
    StartGame();
    player.PickItem(Game::CollectedItemType::Gem);
    ASSERT_EQ(settings->CurrentMaxStep(), settings->MinStep());
    EXPECT_EQ(maxStepPlaces, (std::vector<float>{0.0f}));
}

// When race is false the state is not applied, and the test stays as StartGame left it.
struct IdleCase {
    const char* name;
    bool race;
    GameState state; // entered after the race start, when there is one
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class PlayerHoldIgnored : public PlayerScene, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(PlayerHoldIgnored, AHoldOutsideTheRaceChangesNothing)
{
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {.input = Input(100.0f)});
    StartGame();
    if (GetParam().race) {
        StartRace();
        // Forces the state without playing up to it; the assertion after it confirms that the game
        // took the change.
        game->SetGameState(GetParam().state);
        ASSERT_EQ(game->GameState(), GetParam().state);
    }
    Drag(20.0f, 10);
    Frame(20);
    ASSERT_GE(holds.size(), 10u);
    EXPECT_FLOAT_EQ(holds[2], 20.0f * 100.0f / 60.0f); // the input is live: only the racer ignores it
    EXPECT_FLOAT_EQ(Step(player), MinStep(player));
}

INSTANTIATE_TEST_SUITE_P(States, PlayerHoldIgnored,
                         ::testing::Values(IdleCase{"before_the_start", false, GameState::MainMenu},
                                           IdleCase{"in_the_bonus_walk", true, GameState::BonusSection},
                                           IdleCase{"after_a_loss", true, GameState::Lose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerScene, ResetPutsTheCameraOffsetBehindAndHidesTheMarkerWhichShowsAndAimsOnceLaunched)
{
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {});
    Game::Spirel& spirel = *player.GetSpirel();
    StartGame();
    // A frame after the reset: the hidden marker already follows the aim.
    EXPECT_EQ(camera.GetTransform().Position(), (Vec3{0.0f, 7.0f, spirel.CurveMiddlePoint().z - 6.0f}));
    EXPECT_FALSE(marker.GetSceneObject().ActiveSelf());
    EXPECT_EQ(marker.GetTransform().Position(), (Vec3{0.0f, 10.0f, spirel.EndPoint().z + Step(player)}));

    StartRace();
    EXPECT_TRUE(marker.GetSceneObject().ActiveSelf());
    // Read before the frames run, as the reference for how far the camera moves.
    const float cameraStart = camera.GetTransform().Position().z;
    Frame(120);
    ASSERT_EQ(spirel.SpirelState(), SpirelState::Moving);
    // The camera trails the Spirel along z only; the marker sits where the flipping end is aimed.
    const Vec3 cam = camera.GetTransform().Position();
    EXPECT_GT(cam.z, cameraStart + 1.0f);
    // With its limited speed the camera may lag behind its target of 6 behind the middle, but it
    // must not overtake it.
    EXPECT_LT(cam.z, spirel.CurveMiddlePoint().z - 6.0f + 1e-3f);
    EXPECT_EQ(cam.x, 0.0f);
    EXPECT_EQ(cam.y, 7.0f);
    EXPECT_NEAR(marker.GetTransform().Position().z, spirel.EndPoint().z + Step(player), 1e-4f);
    EXPECT_EQ(marker.GetTransform().Position().y, 10.0f);

    game->SetGameState(GameState::MainMenu);
    // No frame runs between the state change and these checks, so camera and marker must be put
    // back within the call. That is why the marker is at its local rest position here and not at
    // an aim.
    EXPECT_EQ(camera.GetTransform().Position(), (Vec3{0.0f, 7.0f, spirel.CurveMiddlePoint().z - 6.0f}));
    EXPECT_FALSE(marker.GetSceneObject().ActiveSelf());
    EXPECT_EQ(marker.GetTransform().LocalPosition(), (Vec3{0.0f, 10.0f, 0.0f}));
}

TEST_F(PlayerScene, RespawnFliesTheCameraToOneAndAHalfMinimumStepsBehindTheStartPointOverTheRestartDelay)
{
    FlatGround();
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 40.0f}, {});
    Game::Spirel& spirel = *player.GetSpirel();
    StartGame();
    ASSERT_FLOAT_EQ(MinStep(player), 2.0f);
    ASSERT_NEAR(spirel.StartPoint().z, 40.0f, 1e-4f);
    const float from = camera.GetTransform().Position().z;
    // Makes sure the camera starts away from its goal: the start point at 40 minus 1.5 steps of 2
    // gives 37. Otherwise the flight could pass without any movement.
    ASSERT_NE(from, 37.0f);

    player.Respawn();
    EXPECT_EQ(respawns, (std::vector<float>{1.2f}));
    // The flight takes 1.2 s, which is 72 frames, so 36 is half of it. The camera must then be
    // strictly between both ends, which rules out a jump.
    Frame(36);
    const float halfway = camera.GetTransform().Position().z;
    EXPECT_GT(halfway, from + 0.1f);
    EXPECT_LT(halfway, 37.0f - 0.1f);
    Frame(36);
    EXPECT_NEAR(camera.GetTransform().Position().z, 37.0f, 1e-3f);
    EXPECT_EQ(camera.GetTransform().Position().y, 7.0f);
}

TEST_F(PlayerScene, ThirdDeathInOneZoneLosesTheLevel)
{
    Staircase();
    Wall({1.0f, -1.0f, 7.0f});
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {});
    StartGame();
    StartRace();
    ASSERT_TRUE(FramesUntil([&] { return game->GameState() == GameState::Lose; }, 60 * 20));
    // Only the first two deaths lead to a respawn. The third ends the level and leaves the zone's
    // count at 2.
    EXPECT_EQ(respawns.size(), 2u);
    EXPECT_EQ(player.UsedCheckpoints()[0], 2);
    EXPECT_EQ(player.GetSpirel()->SpirelState(), SpirelState::Destroyed);
}

TEST_F(PlayerScene, EveryFinishContactOpensTheBonusSectionForEveryTracker)
{
    FlatGround();
    MultBonusSection bonus;
    bonus.platformZ = {20.0f};
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {});
    // Only the address is passed, so the bonus section has to stay alive while the player uses it.
    player.SetBonusPlatforms(&bonus);
    // The trackers are separate scene objects and are not handed to the player here; both must
    // still be reached.
    Tracker& a = Engine::SceneObject::Create("SliderA").AddComponent<Tracker>();
    Tracker& b = Engine::SceneObject::Create("SliderB").AddComponent<Tracker>();
    StartGame();
    StartRace();
    Engine::SceneObject& finish = Engine::SceneObject::Create("Finish");
    Game::SpirelRing& ring = *player.GetSpirel()->Animation()->ActiveRing(0);
    ring.CallFinish(finish);
    EXPECT_EQ(game->GameState(), GameState::BonusSection);
    EXPECT_EQ(a.activations, 1);
    EXPECT_EQ(b.activations, 1);
    // The second contact comes when the bonus section is already open and must activate every
    // tracker again.
    ring.CallFinish(finish);
    EXPECT_EQ(a.activations, 2);
    EXPECT_EQ(b.activations, 2);
}

struct EndCase {
    const char* name;
    float botAhead; // the bot Spirel's middle z minus the player's
    GameState result;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PlayerWalkEnd : public PlayerScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PlayerWalkEnd, TheLastPlatformsCoinsAreCreditedAndTheRaceIsWonWhenLevelWithOrAheadOfTheBot)
{
    FlatGround();
    // The bot gets its own lane at x -1 and differs from the player in z only by the amount under
    // test.
    StillBot& bot = AddRacer<StillBot>("Bot", {-1.0f, 0.0f, 10.0f + GetParam().botAhead},
                                       {.type = Game::PlayerType::Bot});
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 10.0f}, {.bot = &bot});
    StartGame();
    if (GetParam().botAhead == 0.0f) {
        // The tie is checked exactly because it decides between win and loss, and a tiny offset
        // would test a different case. The other cases have half a unit to spare, so a tolerance
        // is enough.
        ASSERT_EQ(bot.Pos().z, player.Position().z);
    } else {
        ASSERT_NEAR(bot.Pos().z - player.Position().z, GetParam().botAhead, 1e-4f);
    }
    Engine::PrefsStore::Current().SetFloat("PlayerCoins_d_float", 5.0f);
    game->SetGameState(GameState::BonusSection);
    // Stands in for the walk: platform 3 with multiplier 2.5 becomes the one the player is taken
    // to have reached.
    player.SetLastBonusPoint({3, Vec3{1.0f, 0.0f, 30.0f}, 2.5f});
    player.FinishBonusSection();
    EXPECT_EQ(game->GameState(), GetParam().result);
    // The 5 stored coins plus 10 x 2.5 give 30. The coins are credited in the losing case too.
    EXPECT_FLOAT_EQ(Game::PlayerData::Coins(), 5.0f + 10.0f * 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayerWalkEnd,
                         ::testing::Values(EndCase{"level_is_a_win", 0.0f, GameState::Win},
                                           EndCase{"ahead_is_a_win", -0.5f, GameState::Win},
                                           EndCase{"behind_is_a_loss", 0.5f, GameState::Lose}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerScene, AWalkAcrossTheBonusPlatformsEndsOnTheLastReachableOneWithItsCoins)
{
    FlatGround();
    MultBonusSection bonus;
    bonus.platformZ = {20.0f, 24.0f, 28.0f};
    // Only indexes 0 and 1 can be reached, so the walk must stop at z 24 although a third platform
    // exists.
    bonus.reachable = 2;
    // The bot waits far behind, so reaching the last platform ends in a win.
    StillBot& bot = AddRacer<StillBot>("Bot", {-1.0f, 0.0f, -20.0f}, {.type = Game::PlayerType::Bot});
    TestPlayer& player = AddPlayer({1.0f, 0.0f, 0.0f}, {.bot = &bot});
    player.SetBonusPlatforms(&bonus);
    StartGame();
    StartRace();
    Engine::SceneObject& finish = Engine::SceneObject::Create("Finish");
    player.GetSpirel()->Animation()->ActiveRing(0)->CallFinish(finish);
    ASSERT_TRUE(FramesUntil([&] { return game->GameState() == GameState::Win; }, 60 * 30));
    // On platform 1 (3 long): the landing ring touches it just before its arc ends.
    EXPECT_NEAR(player.GetSpirel()->EndPoint().z, 24.0f, 0.25f);
    EXPECT_FLOAT_EQ(Game::PlayerData::Coins(), 10.0f * 3.0f); // platform 1: multiplier 3
}

TEST_F(PlayerScene, TemplateMakesAPlayerOnItsLaneWithAHiddenMarkerThatADragSteers)
{
    Staircase();
    Engine::SceneObject& object =
        Engine::Instantiate(*Engine::Resources::Load<Engine::ObjectTemplate>("racers/PlayerRacer"));
    Game::Player& player = *object.GetComponent<Game::Player>();
    EXPECT_EQ(player.PlayerType(), Game::PlayerType::Player);
    EXPECT_EQ(player.GetCollectedItemsReceiver(), Game::CollectedItemsReceiver::Player);
    ASSERT_NE(player.RingsPool(), nullptr);
    ASSERT_NE(player.GetSpirel(), nullptr);
    ASSERT_NE(player.Projector(), nullptr);
    player.Input()->OnHold.Add([this](float v) { holds.push_back(v); });
    StartGame();
    // Two zero counts show that the template sets up two checkpoint zones.
    EXPECT_EQ(player.UsedCheckpoints(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(player.Projector()->GetSceneObject().ActiveSelf());
    StartRace();
    EXPECT_TRUE(player.Projector()->GetSceneObject().ActiveSelf());
    const float min = player.SpirelSettings()->MinStep();
    Drag(10.0f, 10);
    Frame(12);
    ASSERT_GE(holds.size(), 3u);
    EXPECT_GT(holds[2], 0.0f); // the shipped input settings pull the step along with the finger
    EXPECT_GT(player.SpirelSettings()->CurrentStep(), min);
    // Running past z 20 on the stairs shows that the template's Spirel keeps going after the drag
    // and does not break on the way.
    ASSERT_TRUE(FramesUntil([&] { return player.GetSpirel()->EndPoint().z > 20.0f; }, 60 * 20));
    EXPECT_NE(player.GetSpirel()->SpirelState(), Game::SpirelState::Destroyed);
    // The flips must not drift sideways, so the end point is still on the lane at x 1.
    EXPECT_FLOAT_EQ(player.GetSpirel()->EndPoint().x, 1.0f);
}

} // namespace
} // namespace RacerTest
