/*
 * Turns the game state, polled once a frame, into one record per race. A change to Gameplay opens
 * a race and the next change to Win or Lose closes and returns it. In between, a listener on the
 * player's OnRespawn counts respawns, from which the deaths are worked out; time and coins are
 * differences from values stored at the start.
 */
#include "app/RaceLog.h"

#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"

#include <cstdio>

namespace App {
RaceLog::~RaceLog() { Unsubscribe(); }

void RaceLog::Unsubscribe()
{
    if (Game::Player* player = _player.Get()) {
        player->OnRespawn.Remove(_respawnToken);
    }
    _player = nullptr;
}

void RaceLog::FollowPlayer()
{
    Engine::FindObjectsOfType(_found);
    Game::Player* player = _found.empty() ? nullptr : _found.front();
    // Subscribing again to the same player would count each respawn twice.
    if (player == _player.Get()) {
        return;
    }
    Unsubscribe();
    if (player) {
        _player = Engine::Handle<Game::Player>(player);
        _respawnToken = player->OnRespawn.Add([this](float) { ++_respawns; });
    }
}

std::optional<RaceLog::Race> RaceLog::AfterFrame(double now)
{
    const Game::GameManager* game = Game::GameManager::Instance();
    if (!game) {
        return std::nullopt;
    }
    const Game::GameState state = game->GameState();
    const bool changed = !_lastState || *_lastState != static_cast<int>(state);
    const std::optional<int> before = _lastState;
    _lastState = static_cast<int>(state);

    // Runs before the early return, so a player who appears without a state change is followed
    // too.
    FollowPlayer();
    if (!changed) {
        return std::nullopt;
    }
    // _inRace stays true through Pause and BonusSection, so coming back to Gameplay does not start
    // a new race.
    if (state == Game::GameState::Gameplay && !_inRace) {
        _inRace = true;
        _since = now;
        _race = Race{};
        _race.level = Game::PlayerData::Level() + 1;
        _coinsAtStart = Game::PlayerData::Coins();
        _respawns = 0;
        return std::nullopt;
    }
    if ((state == Game::GameState::Win || state == Game::GameState::Lose) && _inRace) {
        _inRace = false;
        _race.won = state == Game::GameState::Win;
        _race.seconds = now - _since;
        _race.coins = Game::PlayerData::Coins() - _coinsAtStart;
        // Every break but the last is followed by a respawn; a race lost on the track ends with one more.
        const bool lostOnTrack = !_race.won && before == static_cast<int>(Game::GameState::Gameplay);
        // Three respawns and then a loss straight from Gameplay make 4 deaths; three respawns and
        // a win make 3.
        _race.deaths = _respawns + (lostOnTrack ? 1 : 0);
        _since = now;
        return _race;
    }
    return std::nullopt;
}

std::string RaceLog::ToJson(const Race& race)
{
    char line[256];
    std::snprintf(line, sizeof line, R"({"level":%d,"result":"%s","seconds":%.2f,"deaths":%d,"coins":%g})",
                  race.level, race.won ? "win" : "lose", race.seconds, race.deaths, race.coins);
    return line;
}

} // namespace App
