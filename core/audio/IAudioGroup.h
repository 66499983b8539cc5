#pragma once

#include "core/audio/IAudioSettingsContainer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SoundClip;
}

namespace Nimbra {

class IAudioStream;

/// A named set of streams sharing one settings layer (for example "Music"). Single lookups return null
/// when nothing matches; list lookups return nothing (not an empty list) for an empty argument.
class IAudioGroup : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    /// The first stream with this id (ordinal comparison).
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    /// The first stream playing this very clip.
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const = 0;
    /// The first stream whose clip has this name.
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreams(std::string_view id) const = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(std::string_view clipName) const = 0;
};

} // namespace Nimbra
