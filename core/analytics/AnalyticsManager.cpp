#include "core/analytics/AnalyticsManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

AnalyticsManager* AnalyticsManager::Instance() { return ServiceInstance<AnalyticsManager>::Get(); }

void AnalyticsManager::Awake() { ServiceInstance<AnalyticsManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred); }

void AnalyticsManager::SendAppLaunchEvent()
{
    // No provider ships with the game; the first-launch record joins with the preference store.
}

} // namespace Nimbra
