/*
 * Turns level starts and finishes into analytics events. Awake keeps one instance and marks its
 * object persistent, and GameManager reaches it through Instance(). Both senders refill the shared
 * _parameters list, report it to the current SDK and then ask for the buffered events to be sent.
 */
#include "flow/AnalyticsManager.h"

#include "engine/analytics/IAnalyticsSdk.h"
#include "engine/scene/World.h"

#include <cstdint>

namespace Game {
namespace {

const char* ResultText(LevelResult result) { return result == LevelResult::win ? "win" : "lose"; }

} // namespace

void AnalyticsManager::Awake()
{
    // Only the component is destroyed, and the return keeps a duplicate from replacing _instance.
    if (_instance && _instance.Get() != this) {
        Engine::Destroy(*this);
        return;
    }
    _instance = Engine::Handle<AnalyticsManager>(this);
    Engine::MarkPersistent(GetSceneObject());
}

void AnalyticsManager::SendLevelStartedEventAppMetrica(int levelNum, int levelCount)
{
    // Filled in place, race after race: the line allocates nothing.
    Engine::IAnalyticsSdk::Parameters& parameters = _parameters;
    // Shrinks the list after a finish event, whose "result" and "time" would otherwise still sit
    // in slots 2 and 3.
    parameters.resize(2);
    // Widened before adding, so even the largest int cannot overflow; level 0 is reported as 1.
    Engine::IAnalyticsSdk::SetParameter(parameters, 0, "level_number", std::int64_t{levelNum} + 1);
    Engine::IAnalyticsSdk::SetParameter(parameters, 1, "level_count", std::int64_t{levelCount});
    Engine::IAnalyticsSdk& sdk = Engine::IAnalyticsSdk::Current();
    sdk.ReportEvent("level_start", parameters);
    sdk.SendEventsBuffer();
}

void AnalyticsManager::SendLevelFinishedEventAppMetrica(int levelNum, int levelCount, LevelResult levelResult,
                                                        int timeSpent)
{
    Engine::IAnalyticsSdk::Parameters& parameters = _parameters;
    parameters.resize(4);
    Engine::IAnalyticsSdk::SetParameter(parameters, 0, "level_number", std::int64_t{levelNum} + 1);
    Engine::IAnalyticsSdk::SetParameter(parameters, 1, "level_count", std::int64_t{levelCount});
    Engine::IAnalyticsSdk::SetParameter(parameters, 2, "result", ResultText(levelResult));
    Engine::IAnalyticsSdk::SetParameter(parameters, 3, "time", std::int64_t{timeSpent});
    Engine::IAnalyticsSdk& sdk = Engine::IAnalyticsSdk::Current();
    sdk.ReportEvent("level_finish", parameters);
    sdk.SendEventsBuffer();
}

} // namespace Game
