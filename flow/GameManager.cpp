/*
 * Moves the game between menu, race and result. Start enters MainMenu; after that each
 * SetGameState call checks the move, runs the new state's dispatch and stores the state. Entering
 * Gameplay stamps the start time and raises the level count, and the reports sent on Lose and Win
 * read both back.
 */
#include "flow/GameManager.h"

#include "engine/log/Log.h"
#include "flow/AnalyticsManager.h"
#include "flow/IFailChecker.h"
#include "flow/ILaunchable.h"
#include "flow/IResettable.h"
#include "flow/IWinChecker.h"
#include "racers/PlayerData.h"

#include <string>

namespace Game {
namespace {

// The reporter comes with the scene content; a scene without it still plays, it only goes unreported.
AnalyticsManager* Reporter(const char* event)
{
    AnalyticsManager* reporter = AnalyticsManager::Instance();
    if (!reporter) {
        Engine::Log::Error(std::string("No analytics reporter in the scene: ") + event + " not reported");
    }
    return reporter;
}

void ReportLevelFinished(LevelResult result, int seconds)
{
    if (AnalyticsManager* reporter = Reporter("level_finish")) {
        reporter->SendLevelFinishedEventAppMetrica(PlayerData::Level(), PlayerData::LevelCount(), result, seconds);
    }
}

} // namespace

void GameManager::Awake() { _instance = Engine::Handle<GameManager>(this); }

void GameManager::Start() { SetGameState(GameState::MainMenu); }

// The cast drops fractions before the modulo: 59.9 s gives 59, 60 s gives 0 and 125 s gives 5.
int GameManager::LevelTimeSeconds(Clock::duration levelTime)
{
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(levelTime).count();
    return static_cast<int>(whole % 60);
}

void GameManager::SetGameState(Game::GameState state)
{
    switch (state) {
    case GameState::MainMenu:
        for (IResettable* resettable : BorrowObjectsOfType<IResettable>()) {
            resettable->ResetComponent();
        }
        break;
    case GameState::Gameplay:
        EnterGameplay();
        break;
    case GameState::Lose:
        // Returning skips the store below. Once Lose or Win is stored, a further Lose or Win is
        // refused here or in the next case, so no second finish is reported.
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
    // Entered from any state without a dispatch; storing BonusSection is what lets Win through.
    case GameState::Pause:
    case GameState::BonusSection:
        break;
    }
    // Written after the dispatch, so this value replaces any state a called component set
    // meanwhile.
    _gameState = state;
}

void GameManager::EnterGameplay()
{
    _dateTimeLevelStart = Clock::now();
    // Raised before the report, so the start event counts this race too: a stored 4 is sent as 5.
    PlayerData::SetLevelCount(PlayerData::LevelCount() + 1);
    if (AnalyticsManager* reporter = Reporter("level_start")) {
        reporter->SendLevelStartedEventAppMetrica(PlayerData::Level(), PlayerData::LevelCount());
    }
    for (ILaunchable* launchable : BorrowObjectsOfType<ILaunchable>()) {
        launchable->Launch();
    }
}

void GameManager::EnterLose()
{
    ReportLevelFinished(LevelResult::lose, LevelTimeSeconds(Clock::now() - _dateTimeLevelStart));
    for (IFailChecker* checker : BorrowObjectsOfType<IFailChecker>()) {
        checker->TriggerFail(PlayerType::Player);
    }
}

void GameManager::EnterWin()
{
    // Level is raised only later, by the level's TriggerWin, so this reports the level just played.
    ReportLevelFinished(LevelResult::win, LevelTimeSeconds(Clock::now() - _dateTimeLevelStart));
    for (IWinChecker* checker : BorrowObjectsOfType<IWinChecker>()) {
        checker->TriggerWin(PlayerType::Player);
    }
}

} // namespace Game
