/*
 * Turns each analytics call into one info line in the engine log, built from the shared prefix and
 * an event name. Launch calls use fixed names, SendEvent appends its pairs, and SendGameStateEvent
 * combines the level number with the word from StateEventName.
 */
#include "core/analytics/LogAnalyticsProvider.h"

#include "core/analytics/AnalyticsEvents.h"
#include "engine/log/Log.h"

#include <string>

namespace Nimbra {
namespace {

const char* StateEventName(AnalyticsGameStateEvent stateEvent)
{
    switch (stateEvent) {
    case AnalyticsGameStateEvent::Start:
        return "Start";
    case AnalyticsGameStateEvent::Fail:
        return "Fail";
    case AnalyticsGameStateEvent::Complete:
        return "Complete";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "?";
}

} // namespace

void LogAnalyticsProvider::SendFirstLaunch() { Engine::Log::Info(std::string(Prefix) + AnalyticsEvents::APP_FIRST_LAUNCH); }

void LogAnalyticsProvider::SendAppLaunch() { Engine::Log::Info(std::string(Prefix) + AnalyticsEvents::APP_LAUNCH); }

void LogAnalyticsProvider::SendEvent(std::string_view eventName, const Dictionary& dictionary)
{
    std::string line = std::string(Prefix) + std::string(eventName);
    for (std::size_t i = 0; i < dictionary.size(); ++i) {
        // Event "Shop" with pairs a,1 and b,2 gives "Shop a=1, b=2".
        line += (i == 0 ? " " : ", ") + dictionary[i].first + "=" + dictionary[i].second;
    }
    Engine::Log::Info(line);
}

void LogAnalyticsProvider::SendGameStateEvent(AnalyticsGameStateEvent stateEvent, int level)
{
    std::string name = AnalyticsEvents::APP_LEVEL_EVENT_FORMAT_STRING;
    // The 3 is the length of "{0}". The format must contain that mark, as replace throws
    // std::out_of_range when find returns npos.
    name.replace(name.find("{0}"), 3, std::to_string(level));
    Engine::Log::Info(std::string(Prefix) + name + " " + StateEventName(stateEvent));
}

} // namespace Nimbra
