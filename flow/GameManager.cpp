#include "flow/GameManager.h"

#include "flow/IFailChecker.h"
#include "flow/ILaunchable.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"

namespace Game {

void GameManager::Awake() { _instance = Engine::Handle<GameManager>(this); }

void GameManager::Start() { SetGameState(GameState::MainMenu); }

int GameManager::LevelTimeSeconds(Clock::duration levelTime)
{
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(levelTime).count();
    return static_cast<int>(whole % 60);
}

void GameManager::SetGameState(Game::GameState state)
{
    switch (state) {
    case GameState::MainMenu:
        for (IResettable* resettable : GetObjectsOfType<IResettable>()) {
            resettable->ResetComponent();
        }
        break;
    case GameState::Gameplay:
        EnterGameplay();
        break;
    case GameState::Lose:
        if (_gameState != GameState::Gameplay && _gameState != GameState::BonusSection) {
            return;
        }
        EnterLose();
        break;
    case GameState::Win:
        if (_gameState != GameState::BonusSection) {
            return;
        }
        EnterWin();
        break;
    case GameState::Pause:
    case GameState::BonusSection:
        break;
    }
    _gameState = state;
}

void GameManager::EnterGameplay()
{
    _dateTimeLevelStart = Clock::now();
    // The play counter and the level-start report join here with the stored progress.
    for (ILaunchable* launchable : GetObjectsOfType<ILaunchable>()) {
        launchable->Launch();
    }
}

void GameManager::EnterLose()
{
    [[maybe_unused]] int seconds = LevelTimeSeconds(Clock::now() - _dateTimeLevelStart);
    // The level-finish report (lose, seconds) joins here with the stored progress.
    for (IFailChecker* checker : GetObjectsOfType<IFailChecker>()) {
        checker->TriggerFail(PlayerType::Player);
    }
}

void GameManager::EnterWin()
{
    [[maybe_unused]] int seconds = LevelTimeSeconds(Clock::now() - _dateTimeLevelStart);
    // The level-finish report (win, seconds) joins here with the stored progress.
    for (IWinChecker* checker : GetObjectsOfType<IWinChecker>()) {
        checker->TriggerWin(PlayerType::Player);
    }
}

} // namespace Game
