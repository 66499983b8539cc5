#pragma once

#include "core/audio/AudioGroup.h"
#include "core/audio/IAudioGroupManager.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Nimbra {

/// Volume, mute and pause per audio group. Holds every group ever asked for, in the order they were
/// made (groups set in content first); groups are never removed. After its creation it holds at least
/// "Music" and "Default".
class AudioGroupManager : public Engine::Component, public IAudioGroupManager {
public:
    static constexpr std::string_view MusicGroupID = "Music";
    static constexpr std::string_view DefaultGroupID = "Default";

    /// The live service, or null before the boot.
    static IAudioGroupManager* Instance();

    IAudioGroup* DefaultGroup() const override { return _defaultGroup; }
    IAudioGroup* MusicGroup() const override { return _musicGroup; }
    IAudioGroup* GetGroup(std::string_view id) override;
    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    std::vector<IAudioStream*> GetStreams(std::string_view id) const override;
    std::vector<IAudioStream*> GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const override;
    std::vector<IAudioStream*> GetStreamsByClip(std::string_view clipName) const override;

    /// The groups, in the order they were made.
    const std::vector<std::unique_ptr<AudioGroup>>& Groups() const { return _groups; }

    /// Content field: _groups, the groups to start with. They move into the service at its creation.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    template <class Ask>
    IAudioStream* FirstOf(Ask ask) const;
    template <class Ask>
    std::vector<IAudioStream*> AllOf(Ask ask) const;

    // Content fills a plain list; the service keeps each group at a fixed address, since streams point
    // at the group they are in.
    std::vector<AudioGroup> _contentGroups;
    std::vector<std::unique_ptr<AudioGroup>> _groups;
    IAudioGroup* _musicGroup = nullptr;
    IAudioGroup* _defaultGroup = nullptr;
};

} // namespace Nimbra
