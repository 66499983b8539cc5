/*
 * Offers one settings layer as the global audio service, which Awake claims and content can
 * preset.
 */
#include "core/audio/AudioSettingsManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/content/FieldVisitor.h"

namespace Nimbra {

IAudioSettingsManager* AudioSettingsManager::Instance() { return ServiceInstance<AudioSettingsManager>::Get(); }

void AudioSettingsManager::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_settings", _settings);
}

// The claim's result is ignored because no setup follows that a duplicate would have to skip.
void AudioSettingsManager::Awake() { ServiceInstance<AudioSettingsManager>::Claim(*this, DuplicateRemoval::Deferred); }

} // namespace Nimbra
