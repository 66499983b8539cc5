#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class SoundClip;
}

namespace Nimbra {

class IAudioGroup;
class IAudioStream;

/// The audio group service: groups by id, and stream lookups across every group. Single lookups return
/// null when nothing matches; list lookups return an empty list for an empty argument.
class IAudioGroupManager {
public:
    virtual ~IAudioGroupManager() = default;

    virtual IAudioGroup* DefaultGroup() const = 0;
    virtual IAudioGroup* MusicGroup() const = 0;
    /// The group with this id, made and kept when there is none yet; null for an empty id.
    virtual IAudioGroup* GetGroup(std::string_view id) = 0;
    virtual IAudioStream* GetStream(std::string_view id) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(std::string_view clipName) const = 0;
    virtual std::vector<IAudioStream*> GetStreams(std::string_view id) const = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(std::string_view clipName) const = 0;
};

} // namespace Nimbra
