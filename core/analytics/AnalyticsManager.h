#pragma once

#include "core/analytics/AnalyticsGameStateEvent.h"
#include "core/analytics/AnalyticsProvider.h"
#include "core/analytics/IAnalyticsManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Nimbra {

/// The framework's analytics service: forwards app-launch, first-launch and level events to every
/// provider found among the loadable resources, and records the first launch in the preference store
/// under "FirstLaunch", whether or not any provider exists.
class AnalyticsManager : public Engine::Component, public IAnalyticsManager {
public:
    /// The store entry that is 1 once the first launch has been reported.
    static constexpr const char* FirstLaunchKey = "FirstLaunch";

    /// The live service, or null before the boot.
    static IAnalyticsManager* Instance();

    /// Reported once by the boot, after the services are up. On the first launch ever, every provider
    /// hears SendFirstLaunch and "FirstLaunch" becomes 1; a provider failing there leaves it unwritten.
    /// Then every provider hears SendAppLaunch.
    void SendAppLaunchEvent();

    void SendLevelCompleteEvent(int level) override;
    void SendLevelStartEvent(int level) override;
    void SendLevelFailEvent(int level) override;

    /// The providers, in the order the resource lookup returned their templates.
    const std::vector<Engine::Handle<AnalyticsProvider>>& Providers() const { return _providers; }

protected:
    void Awake() override;

private:
    void LoadProviders();
    void SendGameStateEvent(AnalyticsGameStateEvent stateEvent, int level);
    template <class Call>
    void ForEachProvider(Call call);

    std::vector<Engine::Handle<AnalyticsProvider>> _providers;
};

} // namespace Nimbra
