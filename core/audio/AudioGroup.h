#pragma once

#include "core/audio/AudioSettingsLayer.h"
#include "core/audio/IAudioGroup.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace Engine {
class FieldVisitor;
}

namespace Nimbra {

class IAudioStream;

/// A group record: its id, its settings and the streams now in it, in joining order. A plain record that
/// content can fill (_id, _settings). A group that goes away first lets its streams leave it.
class AudioGroup final : public IAudioGroup {
public:
    explicit AudioGroup(std::string id = {});
    ~AudioGroup() override;
    /// Moving is for filling lists from content: id and settings move, the streams stay behind.
    AudioGroup(AudioGroup&& other) noexcept;
    AudioGroup& operator=(AudioGroup&& other) noexcept;

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    AudioSettingsLayer& Settings() override { return _settings; }

    /// Appends the stream to the list. Streams join through AudioStream::SetGroup, which also listens.
    void Add(IAudioStream& stream);
    /// Removes the first occurrence; false when the stream is not in the group.
    bool Remove(IAudioStream& stream);
    /// The streams now in the group, in joining order.
    std::vector<IAudioStream*> Streams() const;

    IAudioStream* GetStream(std::string_view id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<Engine::SoundClip>& clip) const override;
    IAudioStream* GetStreamByClip(std::string_view clipName) const override;
    std::optional<std::vector<IAudioStream*>> GetStreams(std::string_view id) const override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(const std::shared_ptr<Engine::SoundClip>& clip) const override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(std::string_view clipName) const override;

    void Fields(Engine::FieldVisitor& v);

private:
    template <class Match>
    IAudioStream* First(Match match) const;
    template <class Match>
    std::vector<IAudioStream*> All(Match match) const;

    std::string _id;
    std::vector<Engine::Handle<IAudioStream>> _streams;
    AudioSettingsLayer _settings;
};

} // namespace Nimbra
