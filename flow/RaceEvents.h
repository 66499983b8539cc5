#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "flow/PlayerType.h"

#include <cstdint>
#include <string_view>

namespace Game {

/// What happened to a racer in a race, as the listeners that give feedback see it.
enum class RaceEventKind : std::int32_t {
    /// A step landed on a stair, the ground or a bonus platform; `value` is the step length (units).
    Landed,
    /// A gem was taken; `count` is the gems this racer took since the race start or its last break.
    GemTaken,
    /// A puddle slowed the racer down.
    PuddleHit,
    /// A ring touched a wall or the deadly ground and the Spirel broke; `hitName` and `hitLayer` name
    /// what it touched, `count` is the checkpoint zone, `lastChance` says the zone is used up.
    Broke,
    /// A ring reached the finish line; the bonus walk begins.
    FinishCrossed,
    /// The racer stands on bonus platform `count` (0 is the first), worth `value` as a multiplier.
    BonusPlatformReached,
    /// The respawn countdown shows `count` (3, 2, 1).
    CountdownTick,
    /// The player won the race.
    RaceWon,
    /// The player lost: `lostByBreaks` tells three breaks in one zone from the bot ending further.
    RaceLost,
};

/// One race event; plain data, valid only during the raise.
struct RaceEvent {
    RaceEventKind kind = RaceEventKind::Landed;
    PlayerType racer = PlayerType::Player;
    /// Where it happened, in world units (the Spirel's front end for a landing, the touching ring for a
    /// break); zero for screen events.
    Engine::Vec3 position;
    float value = 0.0f;
    int count = 0;
    std::string_view hitName;
    int hitLayer = -1;
    bool lastChance = false;
    bool lostByBreaks = false;
};

/// The one place race events are raised: sound, screen feedback and the journal listen here, so the
/// racers and screens that raise them know none of their listeners. Process-wide; a listener removes
/// itself when it goes.
class RaceEvents {
public:
    static Engine::Event<const RaceEvent&>& OnEvent() { return _onEvent; }
    static void Raise(const RaceEvent& event) { _onEvent.Raise(event); }

private:
    static inline Engine::Event<const RaceEvent&> _onEvent;
};

} // namespace Game
