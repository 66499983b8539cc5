#include "core/data/DataManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

DataManager* DataManager::Instance() { return ServiceInstance<DataManager>::Get(); }

void DataManager::Awake() { ServiceInstance<DataManager>::Claim(*this, DuplicateRemoval::Deferred); }

} // namespace Nimbra
