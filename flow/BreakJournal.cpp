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

void BreakJournal::OnDisable() { RaceEvents::OnEvent().Remove(this, &BreakJournal::OnRaceEvent); }

void BreakJournal::OnRaceEvent(const RaceEvent& event)
{
    if (event.kind != RaceEventKind::Broke) {
        return;
    }
    std::string partName;
    int partIndex = -1;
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
    const Engine::IAnalyticsSdk::Parameters parameters = {
        {"racer", std::string(event.racer == PlayerType::Bot ? "bot" : "player")},
        {"level_number", std::int64_t{PlayerData::Level()} + 1},
        {"part", partName},
        {"part_index", std::int64_t{partIndex}},
        {"hit", std::string(event.hitName)},
        {"hit_layer", std::int64_t{event.hitLayer}},
        {"z_cm", zCentimetres},
        {"zone", std::int64_t{event.count}},
        {"last_chance", std::int64_t{event.lastChance ? 1 : 0}},
    };
    Engine::IAnalyticsSdk& sdk = Engine::IAnalyticsSdk::Current();
    sdk.ReportEvent("break", parameters);
    sdk.SendEventsBuffer();
}

} // namespace Game
