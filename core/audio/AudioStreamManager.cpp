#include "core/audio/AudioStreamManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

AudioStreamManager* AudioStreamManager::Instance() { return ServiceInstance<AudioStreamManager>::Get(); }

void AudioStreamManager::Awake() { ServiceInstance<AudioStreamManager>::Claim(*this, DuplicateRemoval::Deferred); }

} // namespace Nimbra
