#include "app/RaceLog.h"

#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"
#include "spirel/Spirel.h"

#include <cstdio>

namespace App {
namespace {

bool PlayerBroken()
{
    for (Game::Player* player : Engine::FindObjectsOfType<Game::Player>()) {
        if (const Game::Spirel* spirel = player->GetSpirel()) {
            return spirel->SpirelState() == Game::SpirelState::Destroyed;
        }
    }
    return false;
}

} // namespace

std::optional<RaceLog::Race> RaceLog::AfterFrame(double now)
{
    const Game::GameManager* game = Game::GameManager::Instance();
    if (!game) {
        return std::nullopt;
    }
    const Game::GameState state = game->GameState();
    const bool changed = !_lastState || *_lastState != static_cast<int>(state);
    _lastState = static_cast<int>(state);

    if (_inRace) {
        const bool broken = PlayerBroken();
        if (broken && !_wasBroken) {
            ++_race.deaths;
        }
        _wasBroken = broken;
    }
    if (!changed) {
        return std::nullopt;
    }
    if (state == Game::GameState::Gameplay && !_inRace) {
        _inRace = true;
        _since = now;
        _race = Race{};
        _race.level = Game::PlayerData::Level() + 1;
        _coinsAtStart = Game::PlayerData::Coins();
        _wasBroken = false;
        return std::nullopt;
    }
    if ((state == Game::GameState::Win || state == Game::GameState::Lose) && _inRace) {
        _inRace = false;
        _race.won = state == Game::GameState::Win;
        _race.seconds = now - _since;
        _race.coins = Game::PlayerData::Coins() - _coinsAtStart;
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
