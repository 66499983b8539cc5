#pragma once

#include "core/audio/IAudioSettingsContainer.h"
#include "core/audio/OverrideSettingsFlag.h"

#include <memory>
#include <string>

namespace Engine {
class SoundClip;
}

namespace Nimbra {

class IAudioGroup;

/// One playing sound with its own settings layer, its group and the group settings it ignores.
class IAudioStream : public IAudioSettingsContainer {
public:
    /// Optional name for lookups; "" when none.
    virtual const std::string& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual std::shared_ptr<Engine::SoundClip> Clip() const = 0;
    /// Null when the stream is in no group.
    virtual IAudioGroup* Group() const = 0;
    virtual OverrideSettingsFlag OverrideGroupFlags() const = 0;
};

} // namespace Nimbra
