#pragma once

#include "engine/scene/Handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {
class Player;
}

namespace App {

/// Watches the game from outside for the report of an autoplay run: when a race starts and ends, how
/// it ended, how often the player's Spirel broke and what coins it earned. Reads the state machine, the
/// stored progress and the human racer; never changes them.
class RaceLog {
public:
    struct Race {
        /// As the screen shows it: the stored level + 1.
        int level = 0;
        bool won = false;
        /// Simulated seconds from the start to the win or loss.
        double seconds = 0.0;
        int deaths = 0;
        /// Coins the race earned.
        double coins = 0.0;
    };

    RaceLog() = default;
    ~RaceLog();
    RaceLog(const RaceLog&) = delete;
    RaceLog& operator=(const RaceLog&) = delete;

    /// After each frame, `now` being the simulated seconds since the run began. Returns the race that
    /// ended in this frame, if one did.
    std::optional<Race> AfterFrame(double now);

    bool InRace() const { return _inRace; }
    /// When the race under way began, or when the last one ended (or the run began).
    double Since() const { return _since; }

    /// One line of JSON: {"level":..,"result":"win"|"lose","seconds":..,"deaths":..,"coins":..}.
    static std::string ToJson(const Race& race);

private:
    void FollowPlayer();
    void Unsubscribe();

    bool _inRace = false;
    double _since = 0.0;
    double _coinsAtStart = 0.0;
    Engine::Handle<Game::Player> _player;
    /// Kept for the search every frame, so following the player allocates nothing.
    std::vector<Game::Player*> _found;
    std::uint64_t _respawnToken = 0;
    int _respawns = 0;
    Race _race;
    std::optional<int> _lastState;
};

} // namespace App
