#pragma once

#include "core/analytics/AnalyticsProvider.h"

namespace Nimbra {

/// A provider that writes each call to the engine log as "Analytics: <event>", under the standard
/// event names ("Analytics: First Launch", "Analytics: Level 3 Start"). The game ships no provider
/// template; developers and scenario tests add one to see what the framework reports.
class LogAnalyticsProvider : public AnalyticsProvider {
public:
    static constexpr const char* Prefix = "Analytics: ";

    void SendFirstLaunch() override;
    void SendAppLaunch() override;
    void SendEvent(std::string_view eventName, const Dictionary& dictionary) override;
    void SendGameStateEvent(AnalyticsGameStateEvent stateEvent, int level) override;
};

} // namespace Nimbra
