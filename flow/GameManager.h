#pragma once

#include "flow/GameState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SnapshotList.h"
#include "engine/scene/World.h"

#include <chrono>
#include <vector>

namespace Game {

/// The game scene's state machine. Entering a state drives every component that plays the matching
/// role: MainMenu resets the IResettables, Gameplay launches the ILaunchables, Lose and Win tell the
/// IFailCheckers and IWinCheckers. It knows none of them by type and finds them anew at each entry.
class GameManager : public Engine::Component {
public:
    using Clock = std::chrono::system_clock;

    /// The last created one; not kept across scene switches.
    static GameManager* Instance() { return _instance.Get(); }

    /// During a dispatch this still reads the previous state: the new one is stored last.
    Game::GameState GameState() const { return _gameState; }
    /// Enters a state. Lose is refused unless the race runs (Gameplay or BonusSection), Win unless the
    /// bonus section runs; a refused entry changes nothing.
    void SetGameState(Game::GameState state);

    /// Every component of the loaded scenes on an active object that implements T, built before any
    /// of them is called.
    template <class T>
    static std::vector<T*> GetObjectsOfType()
    {
        return Engine::FindObjectsOfType<T>();
    }
    /// The same objects in the same order, in a list lent for the caller's loop: dispatches during a
    /// race allocate nothing once the lists have grown. A dispatch inside the loop borrows its own.
    template <class T>
    static Engine::SnapshotList<T*> BorrowObjectsOfType()
    {
        return Engine::SnapshotList<T*>([](std::vector<T*>& list) { Engine::FindObjectsOfType(list); });
    }

    /// The seconds component of a level's duration: whole seconds modulo 60 (75 s reports 15).
    static int LevelTimeSeconds(Clock::duration levelTime);

    /// Where the level-time measurement starts; tests set it to simulate long levels.
    void SetLevelStartTime(Clock::time_point start) { _dateTimeLevelStart = start; }

protected:
    void Awake() override;
    void Start() override;

private:
    void EnterGameplay();
    void EnterLose();
    void EnterWin();

    static inline Engine::Handle<GameManager> _instance;
    Game::GameState _gameState = Game::GameState::MainMenu;
    Clock::time_point _dateTimeLevelStart{};
};

} // namespace Game
