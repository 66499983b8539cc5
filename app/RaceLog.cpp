#include "app/RaceLog.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "flow/GameManager.h"
#include "flow/RaceEvents.h"
#include "racers/BotPlayer.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"
#include "spirel/Spirel.h"
#include "track/Gem.h"
#include "track/Level.h"
#include "track/LevelPart.h"

#include <cstdio>

namespace App {

RaceLog::RaceLog()
{
    _eventsToken = Game::RaceEvents::OnEvent().Add([this](const Game::RaceEvent& event) { OnRaceEvent(event); });
}

RaceLog::~RaceLog()
{
    Game::RaceEvents::OnEvent().Remove(_eventsToken);
    Unsubscribe();
}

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

    FollowPlayer();
    _now = now;
    if (_inRace) {
        WatchBot();
    }
    if (!changed) {
        return std::nullopt;
    }
    if (state == Game::GameState::Gameplay && !_inRace) {
        StartRace(now);
        return std::nullopt;
    }
    if ((state == Game::GameState::Win || state == Game::GameState::Lose) && _inRace) {
        _inRace = false;
        _race.won = state == Game::GameState::Win;
        _race.seconds = now - _since;
        _race.coins = Game::PlayerData::Coins() - _coinsAtStart;
        // Every break but the last is followed by a respawn; a race lost on the track ends with one more.
        const bool lostOnTrack = !_race.won && before == static_cast<int>(Game::GameState::Gameplay);
        _race.deaths = _respawns + (lostOnTrack ? 1 : 0);
        _race.lostOnTrack = lostOnTrack;
        if (_race.finishSeconds >= 0.0) {
            _race.raceSeconds = _race.finishSeconds;
            _race.bonusSeconds = _race.seconds - _race.finishSeconds;
        } else {
            _race.raceSeconds = _race.seconds;
        }
        _since = now;
        return _race;
    }
    return std::nullopt;
}

void RaceLog::StartRace(double now)
{
    _inRace = true;
    _since = now;
    _race = Race{};
    _race.level = Game::PlayerData::Level() + 1;
    _coinsAtStart = Game::PlayerData::Coins();
    _respawns = 0;
    _botWaiting = false;
    std::vector<Game::Level*> levels = Engine::FindObjectsOfType<Game::Level>();
    if (!levels.empty()) {
        for (const auto& handle : levels.front()->GeneratedLevelParts()) {
            if (const Game::LevelPart* part = handle.Get()) {
                _race.parts.push_back(part->GetSceneObject().Name());
            }
        }
    }
    // The player's lane is the one on the +x side of the track.
    for (const Game::Gem* gem : Engine::FindObjectsOfType<Game::Gem>()) {
        if (gem->GetSceneObject().ActiveInHierarchy() && gem->GetTransform().Position().x > 0.0f) {
            ++_race.laneGems;
        }
    }
}

void RaceLog::WatchBot()
{
    if (!_bot) {
        std::vector<Game::BotPlayer*> bots = Engine::FindObjectsOfType<Game::BotPlayer>();
        _bot = Engine::Handle<Game::BotPlayer>(bots.empty() ? nullptr : bots.front());
    }
    const Game::BotPlayer* bot = _bot.Get();
    const Game::Spirel* spirel = bot ? bot->GetSpirel() : nullptr;
    const bool waiting = spirel && spirel->SpirelState() == Game::SpirelState::Fixed && !bot->Finished();
    if (waiting && !_botWaiting) {
        ++_race.botHalts;
    }
    _botWaiting = waiting;
}

void RaceLog::OnRaceEvent(const Game::RaceEvent& event)
{
    if (!_inRace) {
        return;
    }
    const bool bot = event.racer == Game::PlayerType::Bot;
    const double at = _now - _since;
    switch (event.kind) {
    case Game::RaceEventKind::GemTaken:
        _race.gems += bot ? 0 : 1;
        break;
    case Game::RaceEventKind::Broke:
        if (bot) {
            ++_race.botBreaks;
            _race.botDown = _race.botDown || event.lastChance;
        }
        break;
    case Game::RaceEventKind::FinishCrossed:
        (bot ? _race.botFinishSeconds : _race.finishSeconds) = at;
        break;
    case Game::RaceEventKind::BonusPlatformReached:
        (bot ? _race.botPlatform : _race.platform) = event.count;
        break;
    case Game::RaceEventKind::RaceWon:
    case Game::RaceEventKind::RaceLost:
        if (!event.lostByBreaks) {
            _race.platform = event.count;
            _race.multiplier = event.value;
        }
        break;
    default:
        break;
    }
}

namespace {

void Append(std::string& out, const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string RaceLog::ToJson(const Race& race)
{
    char line[256];
    std::snprintf(line, sizeof line, R"({"level":%d,"result":"%s","seconds":%.2f,"deaths":%d,"coins":%g)",
                  race.level, race.won ? "win" : "lose", race.seconds, race.deaths, race.coins);
    std::string out = line;
    Append(out, R"(,"race_seconds":%.2f)", race.raceSeconds);
    Append(out, R"(,"bonus_seconds":%.2f)", race.bonusSeconds);
    out += race.won ? R"(,"lost":null)" : race.lostOnTrack ? R"(,"lost":"track")" : R"(,"lost":"finish")";
    std::snprintf(line, sizeof line,
                  R"(,"platform":%d,"bot_platform":%d,"multiplier":%g,"finish_seconds":%.2f,)"
                  R"("bot_finish_seconds":%.2f,"bot_halts":%d,"bot_down":%s,"bot_breaks":%d,"gems":%d,"lane_gems":%d)",
                  race.platform, race.botPlatform, race.multiplier, race.finishSeconds, race.botFinishSeconds,
                  race.botHalts, race.botDown ? "true" : "false", race.botBreaks, race.gems, race.laneGems);
    out += line;
    out += R"(,"parts":[)";
    for (std::size_t i = 0; i < race.parts.size(); ++i) {
        out += (i ? "," : "") + Quoted(race.parts[i]);
    }
    return out + "]}";
}

} // namespace App
