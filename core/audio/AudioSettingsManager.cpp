#include "core/audio/AudioSettingsManager.h"

#include "core/boot/ServiceInstance.h"

namespace Nimbra {

AudioSettingsManager* AudioSettingsManager::Instance() { return ServiceInstance<AudioSettingsManager>::Get(); }

void AudioSettingsManager::Awake() { ServiceInstance<AudioSettingsManager>::Claim(*this, DuplicateRemoval::Deferred); }

} // namespace Nimbra
