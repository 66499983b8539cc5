/*
 * Drives the game's state machine through its states on a headless runtime and checks which scene
 * components it calls, in what order, and which state they read during the call. One recording
 * component takes every role the machine can dispatch to, so a single list shows the whole
 * sequence. A first tick starts the scene and brings the initial reset; after it the tests request
 * states and compare the recorded calls. Tests that look at one transition clear the list just
 * before it.
 */
#include "flow/GameManager.h"
#include "flow/IFailChecker.h"
#include "flow/ILaunchable.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Game::GameManager;
using Game::GameState;
using Game::PlayerType;

namespace {

// Plays every role the state machine dispatches and writes down each call with the state it read.
class Participant : public Engine::Component,
                    public Game::IResettable,
                    public Game::ILaunchable,
                    public Game::IWinChecker,
                    public Game::IFailChecker {
public:
    std::vector<std::string> calls;
    // Grows in step with `calls` in Note, one state per call. Clearing `calls` alone breaks that
    // pairing, so the states are compared only in the test that never clears.
    std::vector<GameState> statesSeen;

    void ResetComponent() override { Note("reset"); }
    void Launch() override { Note("launch"); }
    void TriggerWin(PlayerType type) override { Note(type == PlayerType::Player ? "win:player" : "win:bot"); }
    void TriggerFail(PlayerType type) override { Note(type == PlayerType::Player ? "fail:player" : "fail:bot"); }

private:
    void Note(const char* what)
    {
        calls.push_back(what);
        statesSeen.push_back(GameManager::Instance()->GameState());
    }
};

class GameManagerTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the runtime is up before the two lines below
    // create their scene objects.
    Engine::Runtime runtime;
    GameManager& game = Engine::SceneObject::Create("GameManager").AddComponent<GameManager>();
    Participant& participant = Engine::SceneObject::Create("Participant").AddComponent<Participant>();

    void StartScene() { runtime.Tick(Engine::Runtime::HeadlessDelta); }
};

} // namespace

TEST_F(GameManagerTest, SceneStartEntersMainMenuAndResetsWhileStillReadingTheOldState)
{
    StartScene();
    EXPECT_EQ(GameManager::Instance(), &game);
    EXPECT_EQ(participant.calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(participant.statesSeen, (std::vector<GameState>{GameState::MainMenu}));

    game.SetGameState(GameState::Gameplay);
    // Entering BonusSection adds no call: four changes here add only three entries to the one from
    // the scene start.
    game.SetGameState(GameState::BonusSection);
    game.SetGameState(GameState::Win);
    game.SetGameState(GameState::MainMenu);
    EXPECT_EQ(participant.calls, (std::vector<std::string>{"reset", "launch", "win:player", "reset"}));
    // Every dispatch still reads the state it leaves.
    EXPECT_EQ(participant.statesSeen, (std::vector<GameState>{GameState::MainMenu, GameState::MainMenu,
                                                              GameState::BonusSection, GameState::Win}));
    EXPECT_EQ(game.GameState(), GameState::MainMenu);
}

TEST_F(GameManagerTest, LoseAndWinAreRefusedOutsideTheirStates)
{
    struct Case {
        std::vector<GameState> before;
        GameState asked;
        bool entered;
    };
    // Each row lists the states walked from MainMenu, the state asked for and whether it is
    // entered. Lose is accepted from Gameplay and BonusSection, Win from BonusSection but not
    // straight from Gameplay.
    const Case cases[] = {
        {{}, GameState::Lose, false},
        {{GameState::Gameplay, GameState::BonusSection, GameState::Win}, GameState::Lose, false},
        {{GameState::Gameplay}, GameState::Win, false},
        {{GameState::Gameplay}, GameState::Lose, true},
        {{GameState::Gameplay, GameState::BonusSection}, GameState::Lose, true},
        {{GameState::Gameplay, GameState::BonusSection}, GameState::Win, true},
    };
    StartScene();
    for (const Case& c : cases) {
        game.SetGameState(GameState::MainMenu);
        for (GameState s : c.before) {
            game.SetGameState(s);
        }
        // Read after the walk, since a refused request must leave this state standing: asking for
        // Win in Gameplay leaves Gameplay. The clear below drops the resets and launches of the
        // walk, so that a call found later belongs to the request.
        GameState previous = game.GameState();
        participant.calls.clear();
        game.SetGameState(c.asked);
        bool dispatched = !participant.calls.empty();
        EXPECT_EQ(dispatched, c.entered) << "asked " << static_cast<int>(c.asked);
        EXPECT_EQ(game.GameState(), c.entered ? c.asked : previous);
    }
}

TEST_F(GameManagerTest, LoseTwiceFromGameplayDispatchesOnce)
{
    StartScene();
    game.SetGameState(GameState::Gameplay);
    participant.calls.clear();
    game.SetGameState(GameState::Lose);
    // The second request arrives when the state is already Lose, so it must add no second fail
    // call.
    game.SetGameState(GameState::Lose);
    EXPECT_EQ(participant.calls, (std::vector<std::string>{"fail:player"}));
}

TEST_F(GameManagerTest, InactiveParticipantIsLeftOutOfTheDispatch)
{
    StartScene();
    participant.GetSceneObject().SetActive(false);
    participant.calls.clear();
    game.SetGameState(GameState::MainMenu);
    EXPECT_TRUE(participant.calls.empty());
}

TEST_F(GameManagerTest, ParticipantCreatedDuringADispatchIsNotCalledByIt)
{
    class Spawner : public Engine::Component, public Game::ILaunchable {
    public:
        void Launch() override { Engine::SceneObject::Create("Late").AddComponent<Participant>(); }
    };
    Engine::SceneObject::Create("Spawner").AddComponent<Spawner>();
    StartScene();
    game.SetGameState(GameState::Gameplay);
    auto participants = GameManager::GetObjectsOfType<Participant>();
    // The fixture's participant and the late one. The assertion also guards the index below, which
    // expects the late one in second place.
    ASSERT_EQ(participants.size(), 2u);
    EXPECT_TRUE(participants[1]->calls.empty());
}

TEST(GameManagerLevelTime, ReportsTheSecondsComponentOnly)
{
    using namespace std::chrono;
    // Whole minutes are dropped and fractions cut off, not rounded: 75 s is 1:15 and gives 15,
    // 59999 ms gives 59, and 60 s wraps to 0.
    EXPECT_EQ(GameManager::LevelTimeSeconds(seconds(75)), 15);
    EXPECT_EQ(GameManager::LevelTimeSeconds(minutes(2) + seconds(5)), 5);
    EXPECT_EQ(GameManager::LevelTimeSeconds(milliseconds(59999)), 59);
    EXPECT_EQ(GameManager::LevelTimeSeconds(seconds(60)), 0);
}
