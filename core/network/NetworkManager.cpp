#include "core/network/NetworkManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

NetworkManager* NetworkManager::Instance() { return ServiceInstance<NetworkManager>::Get(); }

void NetworkManager::Awake() { ServiceInstance<NetworkManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred); }

} // namespace Nimbra
