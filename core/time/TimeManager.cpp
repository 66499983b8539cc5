#include "core/time/TimeManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

TimeManager* TimeManager::Instance() { return ServiceInstance<TimeManager>::Get(); }

void TimeManager::Awake() { ServiceInstance<TimeManager>::Claim(*this, DuplicateRemoval::Immediate); }

} // namespace Nimbra
