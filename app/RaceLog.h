#pragma once

#include "engine/scene/Handle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {
class BotPlayer;
class Player;
struct RaceEvent;
} // namespace Game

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
        /// Start to the player's finish line (or to its loss on the track), and the bonus walk after it.
        double raceSeconds = 0.0;
        double bonusSeconds = 0.0;
        /// A loss on the track (the zone used up) rather than behind the bot at the end of the walk.
        bool lostOnTrack = false;
        /// Bonus platforms (0 is the first; -1 none) each racer stood on when the race was decided, and the
        /// player's multiplier there.
        int platform = -1;
        int botPlatform = -1;
        double multiplier = 0.0;
        /// Who crossed the finish line, and when (seconds from the start; negative: never).
        double finishSeconds = -1.0;
        double botFinishSeconds = -1.0;
        /// Times the bot stood waiting for the player, and whether it lay down for good (zone used up).
        int botHalts = 0;
        bool botDown = false;
        int botBreaks = 0;
        /// Gems the player took, and the gems laid on its lane.
        int gems = 0;
        int laneGems = 0;
        /// The level parts of the track, in track order.
        std::vector<std::string> parts;
    };

    RaceLog();
    ~RaceLog();
    RaceLog(const RaceLog&) = delete;
    RaceLog& operator=(const RaceLog&) = delete;

    /// After each frame, `now` being the simulated seconds since the run began. Returns the race that
    /// ended in this frame, if one did.
    std::optional<Race> AfterFrame(double now);

    bool InRace() const { return _inRace; }
    /// When the race under way began, or when the last one ended (or the run began).
    double Since() const { return _since; }

    /// One line of JSON: {"level":..,"result":"win"|"lose","seconds":..,"deaths":..,"coins":..,
    /// "race_seconds":..,"bonus_seconds":..,"lost":"track"|"finish"|null,...} (see Race).
    static std::string ToJson(const Race& race);

private:
    void FollowPlayer();
    void Unsubscribe();
    void OnRaceEvent(const Game::RaceEvent& event);
    void WatchBot();
    void StartRace(double now);

    bool _inRace = false;
    double _since = 0.0;
    double _coinsAtStart = 0.0;
    Engine::Handle<Game::Player> _player;
    /// Kept for the search every frame, so following the player allocates nothing.
    std::vector<Game::Player*> _found;
    Engine::Handle<Game::BotPlayer> _bot;
    std::uint64_t _respawnToken = 0;
    std::uint64_t _eventsToken = 0;
    double _now = 0.0;
    bool _botWaiting = false;
    int _respawns = 0;
    Race _race;
    std::optional<int> _lastState;
};

} // namespace App
