#pragma once

namespace Nimbra {

/// Level events the framework's analytics service forwards to its providers.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual void SendLevelCompleteEvent(int level) = 0;
    virtual void SendLevelStartEvent(int level) = 0;
    virtual void SendLevelFailEvent(int level) = 0;
};

} // namespace Nimbra
