#include "core/time/MonoHelpers.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

MonoHelpers* MonoHelpers::Instance() { return ServiceInstance<MonoHelpers>::Get(); }

void MonoHelpers::Awake() { ServiceInstance<MonoHelpers>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred); }

} // namespace Nimbra
