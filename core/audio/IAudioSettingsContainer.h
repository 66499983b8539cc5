#pragma once

#include "core/audio/AudioSettingsLayer.h"

namespace Nimbra {

/// Anything that carries one level of audio settings: the global service, a group, a stream.
class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;

    /// The container's own layer; the container keeps it for its whole life.
    virtual AudioSettingsLayer& Settings() = 0;
};

} // namespace Nimbra
