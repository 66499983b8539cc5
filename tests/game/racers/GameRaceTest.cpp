// Whole races on the shipped game scene, booted as the app boots it, the human racer steered through
// the touch service by a scripted finger.

#include "core/RegisterNimbraTypes.h"
#include "core/boot/Initializer.h"
#include "core/boot/NimbraSettings.h"
#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/analytics/ISocialSdk.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Projector.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/RegisterGameTypes.h"
#include "racers/BotPlayer.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

using Engine::Vec2;
using Engine::Vec3;
using Game::GameState;

const Engine::LayerSet Landing = Engine::LayerSet::FromLayers({9, 10, 11});
// Kept apart from the landing layers but cast against together with them, so that a deadly surface
// lying over a stair is hit first and rules the spot out.
const Engine::LayerSet Deadly = Engine::LayerSet::FromLayers({12, 14});

// Only builds the path and creates nothing. The random suffix keeps test processes running side by
// side out of each other's data.
std::filesystem::path FreshDirectory()
{
    std::random_device random;
    return std::filesystem::temp_directory_path() / ("spirel-race-" + std::to_string(random()));
}

/// Picks, at each landing, the longest step whose landing spot is a stair clear of walls and water, and
/// drags the finger up or down until the step is there. It reads the physics world, which a person
/// could not: it only has to bring a race to its end, not play like one.
class Steering {
public:
    explicit Steering(Game::Player& player) : _player(player) {}

    // Gives the finger for one poll. Outside Gameplay it is lifted, so the bonus walk runs without
    // steering. During the race it works as a feedback loop: the target is fixed at a landing, and
    // each poll moves the finger by what the current step still lacks.
    Engine::PointerSample Poll()
    {
        const Game::GameManager* game = Game::GameManager::Instance();
        if (!game || game->GameState() != GameState::Gameplay) {
            return Finger(false);
        }
        Game::Spirel& spirel = *_player.GetSpirel();
        const Game::SpirelSettings& settings = *_player.SpirelSettings();
        // The exact comparison replans once for each new front end position instead of at every
        // poll. The start value of -1e9 matches no real position, so the first poll in Gameplay
        // plans too.
        if (spirel.EndPoint().z != _plannedFrom) {
            _plannedFrom = spirel.EndPoint().z;
            _target = Plan(spirel.EndPoint(), settings);
        }
        const float error = _target - settings.CurrentStep();
        // The drag is in proportion to the error and capped at 60 a poll: an error of 2 moves the
        // finger 30, an error of 5 would give 75 and is cut to 60. At zero error the finger rests.
        _finger.y += std::clamp(error * 15.0f, -60.0f, 60.0f);
        return Finger(true);
    }

private:
    Engine::PointerSample Finger(bool down)
    {
        Engine::PointerSample sample;
        sample.pressed = down;
        // Press and release are reported only on the poll where the finger changes, so `_down`
        // must still hold the previous poll's value here and is updated last.
        sample.pressedSince = down && !_down;
        sample.releasedSince = !down && _down;
        sample.position = _finger;
        _down = down;
        return sample;
    }

    // Tries steps from the longest down in quarters and returns the first that passes both checks.
    // With a maximum of 6 and a minimum of 2 it tries 6, 5.75 and so on to 2.25; the minimum
    // itself is returned unchecked when none passes.
    static float Plan(Vec3 front, const Game::SpirelSettings& settings)
    {
        Engine::PhysicsWorld& world = Engine::PhysicsWorld::Current();
        for (float s = settings.CurrentMaxStep(); s > settings.MinStep(); s -= 0.25f) {
            const Vec3 p = front + Vec3{0.0f, 0.0f, s};
            // Starts 20 above the front end's height and reaches 180 below it, so stairs are found
            // whether the track rises or drops.
            const auto ground = world.Raycast(p + Vec3{0.0f, 20.0f, 0.0f}, Vec3{0.0f, -1.0f, 0.0f}, 200.0f,
                                              Landing | Deadly);
            if (!ground || Deadly.Contains(ground->collider->GetSceneObject().Layer())) {
                continue;
            }
            // The ray sees a single point only. This sphere, centred 0.5 above the landing spot,
            // also rejects a spot with something deadly up to 0.9 to the side.
            if (!world.OverlapSphere(ground->point + Vec3{0.0f, 0.5f, 0.0f}, 0.9f, Deadly).empty()) {
                continue;
            }
            return s;
        }
        return settings.MinStep();
    }

    Game::Player& _player;
    Vec2 _finger{270.0f, 400.0f};
    float _plannedFrom = -1e9f;
    float _target = 0.0f;
    bool _down = false;
};

class GameRace : public ::testing::Test {
protected:
    // Puts process-wide state back to a known start, since these settings outlive a single test.
    // Types are registered before any scene is loaded, and the preferences live in memory, so each
    // test begins without stored coins or level.
    GameRace()
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Game::RegisterTypes();
        Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
        Engine::Resources::ClearCache();
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SetEventsDirectory(dataDir);
        Engine::IAnalyticsSdk::SetCurrent(nullptr);
        Engine::ISocialSdk::SetCurrent(nullptr);
        Nimbra::Initializer::ResetProcessStateForTests();
        Nimbra::NimbraSettings::SetInstance(nullptr);
        runtime.AddSubsystem(pointer);
    }
    ~GameRace() override
    {
        // Runs before the members are destroyed. The pointer is declared after the runtime and so
        // dies first; it has to be taken out while both still exist.
        runtime.RemoveSubsystem(pointer);
        Engine::SetEventsDirectory({});
        Engine::PrefsStore::SetCurrent(nullptr);
        Nimbra::NimbraSettings::SetInstance(nullptr);
        Engine::Resources::ClearCache();
        std::filesystem::remove_all(dataDir);
    }

    // Loads the start scene and gives it ten frames to arrive in the main menu with one human
    // racer and one bot. Random seed and stored level must be set before this call. It returns
    // void because the ASSERT macros need that.
    void Boot()
    {
        Engine::SceneLoader::Current().LoadScene("InitScene");
        runtime.RunHeadless(10);
        game = Game::GameManager::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->GameState(), GameState::MainMenu);
        const auto players = Engine::FindObjectsOfType<Game::Player>();
        const auto bots = Engine::FindObjectsOfType<Game::BotPlayer>();
        ASSERT_EQ(players.size(), 1u);
        ASSERT_EQ(bots.size(), 1u);
        player = players[0];
        bot = bots[0];
    }

    /// Runs frames until the race is over (Win or Lose) or `seconds` of game time have passed.
    GameState RaceToTheEnd(float seconds)
    {
        // Counts sixty frames to a second, so a limit of 240 s allows 14400 ticks. When the limit
        // runs out the state returned is neither Win nor Lose, which the caller has to check.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
            const float step = player->SpirelSettings()->CurrentStep();
            // Only Gameplay counts, because the bonus walk plans steps of its own and would set
            // the flag without any finger.
            if (game->GameState() == GameState::Gameplay && step != player->SpirelSettings()->MinStep()) {
                stepChanged = true;
            }
            if (game->GameState() == GameState::BonusSection) {
                reachedBonusWalk = true;
                // Once set it stays set, so a break in any frame of the walk is still known after
                // the race has ended.
                brokeInTheBonusWalk =
                    brokeInTheBonusWalk || player->GetSpirel()->SpirelState() == Game::SpirelState::Destroyed;
            }
            if (game->GameState() == GameState::Win || game->GameState() == GameState::Lose) {
                break;
            }
        }
        return game->GameState();
    }

    std::filesystem::path dataDir = FreshDirectory();
    Engine::Runtime runtime;
    // Must be declared before `pointer`, which is constructed from it.
    Engine::ScriptedPointerBackend script;
    Engine::PointerInput pointer{script};
    // These three are null until Boot finds them in the loaded scene, which owns them.
    Game::GameManager* game = nullptr;
    Game::Player* player = nullptr;
    Game::BotPlayer* bot = nullptr;
    bool reachedBonusWalk = false;
    /// The step left the minimum during the race itself.
    bool stepChanged = false;
    /// The Spirel broke between the finish line and the end of its walk.
    bool brokeInTheBonusWalk = false;
};

TEST_F(GameRace, TheSceneStandsBothRacersOnTheirLanesWithTheCameraBehindAndTheMarkerHidden)
{
    Boot();
    EXPECT_EQ(player->GetTransform().Position().x, 1.0f);
    EXPECT_EQ(bot->GetTransform().Position().x, -1.0f);
    ASSERT_NE(player->Camera(), nullptr);
    EXPECT_NEAR(player->Camera()->GetTransform().Position().z, player->Position().z - player->CameraOffset(), 1e-3f);
    ASSERT_NE(player->Projector(), nullptr);
    EXPECT_FALSE(player->Projector()->GetSceneObject().ActiveInHierarchy());
}

TEST_F(GameRace, BothRacersCountThreeCheckpointZonesAlongTheTrack)
{
    Boot();
    struct Case {
        float progress;
        int zone;
    };
    // The casts give both racers one common type, which the braced list needs to be deduced.
    for (const Game::PlayerBase* racer : {static_cast<Game::PlayerBase*>(player), static_cast<Game::PlayerBase*>(bot)}) {
        SCOPED_TRACE(racer->GetSceneObject().Name());
        // The samples lie on both sides of each zone change: 0.3 is still zone 0 and 0.4 is zone
        // 1, 0.6 is still zone 1 and 0.7 is zone 2.
        for (const Case& c : {Case{0.05f, 0}, Case{0.3f, 0}, Case{0.4f, 1}, Case{0.6f, 1}, Case{0.7f, 2}, Case{0.99f, 2}}) {
            EXPECT_EQ(racer->GetCurrentCheckpoint(c.progress), c.zone) << "progress " << c.progress;
        }
    }
}

struct RaceCase {
    const char* name;
    std::uint32_t seed;
    int storedLevel;
    // Whether a finger steers the human racer; without one the step is expected to stay at the
    // minimum for the whole race.
    bool steered;
};
// Found by the test framework when it prints a parameter, so failures show the case's name instead
// of raw bytes.
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class SceneRace : public GameRace, public ::testing::WithParamInterface<RaceCase> {};

// Runs one whole race and accepts two endings. Either the racer broke for good on the track, which
// must be a loss without reward, or it walked the bonus section, where position decides the result
// and the last platform the coins.
TEST_P(SceneRace, ARaceEndsWonOnlyWhenLevelWithTheBotAfterItsBonusWalkWithTheCoinsOfTheLastPlatform)
{
    // Seed and level go in before Boot so that they are in place while the scene loads.
    Engine::Random::Seed(GetParam().seed);
    Engine::PrefsStore::Current().SetInt("Level_d_int", GetParam().storedLevel);
    Boot();
    Steering steering(*player);
    if (GetParam().steered) {
        // The script holds `steering` by reference, so no frame may run after this test body ends.
        script.SetScript([&](std::uint64_t) { return steering.Poll(); });
    }

    game->SetGameState(GameState::Gameplay);
    EXPECT_TRUE(player->Projector()->GetSceneObject().ActiveInHierarchy());
    const GameState end = RaceToTheEnd(240.0f);
    ASSERT_TRUE(end == GameState::Win || end == GameState::Lose) << static_cast<int>(end);
    // Without a finger the racer keeps stepping at the minimum.
    EXPECT_EQ(stepChanged, GetParam().steered);
    // Only a steered racer has to get this far; one without a finger may also break on the track.
    if (GetParam().steered) {
        EXPECT_TRUE(reachedBonusWalk) << "ended in state " << static_cast<int>(end) << " with zones used "
                                      << ::testing::PrintToString(player->UsedCheckpoints());
    }
    if (!reachedBonusWalk) {
        // Broken for good on the track: a used-up zone, no coins, the stored level kept.
        EXPECT_EQ(end, GameState::Lose);
        EXPECT_EQ(player->GetSpirel()->SpirelState(), Game::SpirelState::Destroyed);
        EXPECT_NE(std::find(player->UsedCheckpoints().begin(), player->UsedCheckpoints().end(), 2),
                  player->UsedCheckpoints().end());
        EXPECT_EQ(Game::PlayerData::Coins(), 0.0f);
        EXPECT_EQ(Game::PlayerData::Level(), GetParam().storedLevel);
        // The checks below need a bonus walk, so a race that ended on the track stops here.
        return;
    }
    // However long the step that crossed the finish line, the run-out leaves room to plan the steps onto
    // platform 0, and the walk never leaves the platforms.
    EXPECT_GE(player->StepsToBonusSection(), 0);
    EXPECT_FALSE(brokeInTheBonusWalk);
    ASSERT_TRUE(player->LastBonusPoint().has_value());
    const float mult = player->LastBonusPoint()->Mult;
    EXPECT_GE(mult, 1.0f);
    // Coins start at zero in the fresh store, so the total is this race's reward alone: a
    // multiplier of 1.5 would give 15.
    EXPECT_FLOAT_EQ(Game::PlayerData::Coins(), mult * 10.0f);
    // A tie counts for the human racer, since equal positions satisfy the comparison.
    const bool ahead = player->Position().z >= bot->Pos().z;
    EXPECT_EQ(end, ahead ? GameState::Win : GameState::Lose);
    // Only a win moves the level on: a stored 3 becomes 4 after a win and stays 3 after a loss.
    EXPECT_EQ(Game::PlayerData::Level(), GetParam().storedLevel + (end == GameState::Win ? 1 : 0));
}

// The last two cases repeat the seed and level of the first two without the finger, so steering is
// the only difference between them. The names become part of the test names and must be unique,
// using only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Seeds, SceneRace,
                         ::testing::Values(RaceCase{"first_level", 1, 0, true}, RaceCase{"medium_parts", 2, 3, true},
                                           RaceCase{"hard_parts", 2, 6, true},
                                           RaceCase{"long_steps_into_the_finish", 7, 8, true},
                                           RaceCase{"first_level_no_finger", 1, 0, false},
                                           RaceCase{"medium_parts_no_finger", 2, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
