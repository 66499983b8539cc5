#pragma once

#include "engine/scene/Component.h"

namespace Nimbra {

/// Global volume, mute and pause of all sound.
class AudioSettingsManager : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static AudioSettingsManager* Instance();

protected:
    void Awake() override;
};

} // namespace Nimbra
