#pragma once

#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Game {

class Level;
struct RaceEvent;

/// Writes a "break" line to the events journal for every break of either racer: who broke, on which
/// level part of the track (name and index), what it hit and on which layer, where along the track and
/// in which checkpoint zone (z in centimetres, `z_cm`). Listens to the race events hub, so the racers know nothing of it.
class BreakJournal : public Engine::Component {
public:
    /// Content fields: _level.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRaceEvent(const RaceEvent& event);

    Engine::Handle<Level> _level;
    /// The last break line's parameters, whose room the next one reuses.
    Engine::IAnalyticsSdk::Parameters _parameters;
};

} // namespace Game
