#pragma once

#include "core/audio/AudioSettingsLayer.h"
#include "core/audio/IAudioSettingsManager.h"
#include "engine/scene/Component.h"

namespace Nimbra {

/// Global volume, mute and pause of all sound. Not stored: every run starts at volume 1, not muted, not
/// paused.
class AudioSettingsManager : public Engine::Component, public IAudioSettingsManager {
public:
    /// The live service, or null before the boot.
    static IAudioSettingsManager* Instance();

    AudioSettingsLayer& Settings() override { return _settings; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    AudioSettingsLayer _settings;
};

} // namespace Nimbra
