#pragma once

#include "flow/LevelResult.h"
#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Game {

/// Reports the level events that leave the device, straight to the analytics SDK. Placed in the game
/// scene; the first one lives for the rest of the run and later copies drop their component.
class AnalyticsManager : public Engine::Component {
public:
    static AnalyticsManager* Instance() { return _instance.Get(); }

    /// "level_start" with level_number = levelNum + 1 and level_count, then a send of the buffer.
    void SendLevelStartedEventAppMetrica(int levelNum, int levelCount);
    /// "level_finish" with level_number = levelNum + 1, level_count, result ("lose" or "win") and time
    /// (seconds as the state machine measures them), then a send of the buffer.
    void SendLevelFinishedEventAppMetrica(int levelNum, int levelCount, LevelResult levelResult, int timeSpent);

protected:
    void Awake() override;

private:
    static inline Engine::Handle<AnalyticsManager> _instance;
    /// The last line's parameters, whose room the next one reuses.
    Engine::IAnalyticsSdk::Parameters _parameters;
};

} // namespace Game
