#pragma once

#include "core/analytics/AnalyticsGameStateEvent.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nimbra {

/// A back-end of the framework's analytics service. Providers are object templates among the
/// loadable resources (content/templates/**) whose root carries a component derived from this; the
/// service makes one copy of each at boot and keeps it for the run.
class AnalyticsProvider : public Engine::Component {
public:
    /// Text keys to text values, in the order given.
    using Dictionary = std::vector<std::pair<std::string, std::string>>;

    virtual void SendFirstLaunch() = 0;
    virtual void SendAppLaunch() = 0;
    virtual void SendEvent(std::string_view eventName, const Dictionary& dictionary) = 0;
    virtual void SendGameStateEvent(AnalyticsGameStateEvent stateEvent, int level) = 0;
};

} // namespace Nimbra
