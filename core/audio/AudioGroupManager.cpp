#include "core/audio/AudioGroupManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

AudioGroupManager* AudioGroupManager::Instance() { return ServiceInstance<AudioGroupManager>::Get(); }

void AudioGroupManager::Awake() { ServiceInstance<AudioGroupManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred); }

} // namespace Nimbra
