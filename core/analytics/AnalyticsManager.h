#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Forwards app-launch and level events to the analytics providers.
class AnalyticsManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static AnalyticsManager* Instance();

    /// Reported once by the boot, after the services are up.
    void SendAppLaunchEvent();

protected:
    void Awake() override;
};

} // namespace Nimbra
