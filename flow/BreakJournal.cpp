/*
 * Turns each Broke event from the race hub into one "break" event for the analytics SDK. The
 * journal listens only while enabled. OnRaceEvent looks up the level part at the break's z,
 * combines it with the event's own data and the player's level, then reports the list and asks for
 * the buffer to be sent.
 */
#include "flow/BreakJournal.h"

#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/content/FieldVisitor.h"
#include "flow/RaceEvents.h"
#include "racers/PlayerData.h"
#include "track/Level.h"
#include "track/LevelPart.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Game {

void BreakJournal::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_level", _level);
}

void BreakJournal::OnEnable() { RaceEvents::OnEvent().Add(this, &BreakJournal::OnRaceEvent); }

// Must name the same object and method as OnEnable, because the hub is process-wide and outlives
// this component.
void BreakJournal::OnDisable() { RaceEvents::OnEvent().Remove(this, &BreakJournal::OnRaceEvent); }

void BreakJournal::OnRaceEvent(const RaceEvent& event)
{
    // The hub carries every kind of race event, so landings, gems and the rest are dropped here.
    if (event.kind != RaceEventKind::Broke) {
        return;
    }
    std::string_view partName;
    int partIndex = -1;
    // A break is reported even when its part is unknown: with no level or no part at that z, the
    // name stays empty and the index -1. If only the part's handle is empty, the index is still
    // sent.
    if (const Level* level = _level.Get()) {
        partIndex = level->PartIndexAt(event.position.z);
        if (partIndex >= 0) {
            if (const LevelPart* part = level->GeneratedLevelParts()[static_cast<std::size_t>(partIndex)].Get()) {
                partName = part->GetSceneObject().Name();
            }
        }
    }
    // In whole centimetres: the journal takes integers and text, and a centimetre tells the spot.
    const auto zCentimetres = static_cast<std::int64_t>(std::lround(static_cast<double>(event.position.z) * 100.0));
    // Filled in place, break after break: the list keeps its room.
    Engine::IAnalyticsSdk::Parameters& parameters = _parameters;
    using Sdk = Engine::IAnalyticsSdk;
    Sdk::SetParameter(parameters, 0, "racer", event.racer == PlayerType::Bot ? "bot" : "player");
    // One-based like the level events, so lines of the same level can be matched.
    Sdk::SetParameter(parameters, 1, "level_number", std::int64_t{PlayerData::Level()} + 1);
    Sdk::SetParameter(parameters, 2, "part", partName);
    Sdk::SetParameter(parameters, 3, "part_index", std::int64_t{partIndex});
    Sdk::SetParameter(parameters, 4, "hit", std::string_view(event.hitName));
    Sdk::SetParameter(parameters, 5, "hit_layer", std::int64_t{event.hitLayer});
    Sdk::SetParameter(parameters, 6, "z_cm", zCentimetres);
    Sdk::SetParameter(parameters, 7, "zone", std::int64_t{event.count});
    Sdk::SetParameter(parameters, 8, "last_chance", std::int64_t{event.lastChance ? 1 : 0});
    Engine::IAnalyticsSdk& sdk = Engine::IAnalyticsSdk::Current();
    sdk.ReportEvent("break", parameters);
    sdk.SendEventsBuffer();
}

} // namespace Game
