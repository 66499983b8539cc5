#pragma once

#include "core/audio/AudioSettingsLayer.h"
#include "core/audio/IAudioStream.h"
#include "core/audio/OverrideSettingsFlag.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class SoundClip;
class SoundSource;
} // namespace Engine

namespace Nimbra {

class AudioGroup;
class IAudioGroup;
class IAudioSettingsManager;

/// One playing sound: a SoundSource on the same object plus the stream's own settings layer, its group,
/// the group settings it ignores, an optional id and the callbacks to run when the sound ends. The
/// source's volume, mute and pause always equal the combination of the stream's, its group's and the
/// global layer:
///   volume = own × global × group,  mute = own or global or group,  pause = own or global or group,
/// where the group term is left out with no group or when the override flags hold its bit.
///
/// Each frame, when not paused and the source is not playing, the completion callbacks run once and the
/// list empties; a looping sound never completes on its own. Disabling the stream's object resets it.
class AudioStream : public Engine::Component, public IAudioStream {
public:
    class Builder;

    /// The optional parts of Play; what is left empty stays as the stream has it.
    struct PlayOptions {
        /// Plays on a stream made on this source instead of one from the pool.
        Engine::Handle<Engine::SoundSource> source = {};
        std::optional<float> volume = {};
        IAudioGroup* group = nullptr;
        std::optional<std::string> id = {};
        std::optional<bool> loop = {};
        std::optional<bool> mute = {};
        std::optional<bool> pause = {};
        std::optional<OverrideSettingsFlag> overrideGroupFlags = {};
        std::function<void()> onComplete = {};
    };

    /// Adds a new stream component on the source's object, playing through that source. Every call adds
    /// another one.
    static AudioStream& CreateFromSource(Engine::SoundSource& source);
    /// A builder on a new stream made on the source.
    static Builder GetBuilder(Engine::SoundSource& source);
    /// A builder on a pooled stream of AudioStreamManager.Instance; an empty builder, with an error
    /// logged, before the boot made that service.
    static Builder GetBuilder();
    /// Plays `clip` in one call: on a new stream on `options.source` when given and still there, else on
    /// a pooled one; joins the group, sets the id, loop, volume, mute, pause, override flags and
    /// completion callback that are given, and starts it. Null only when no stream could be had.
    static IAudioStream* Play(std::shared_ptr<Engine::SoundClip> clip, PlayOptions options);
    static IAudioStream* Play(std::shared_ptr<Engine::SoundClip> clip);

    const std::string& ID() const override { return _id; }
    void SetID(std::string id) { _id = std::move(id); }
    bool Loop() const override;
    void SetLoop(bool loop);
    std::shared_ptr<Engine::SoundClip> Clip() const override;
    void SetClip(std::shared_ptr<Engine::SoundClip> clip);
    AudioSettingsLayer& Settings() override { return _settings; }
    /// Null when the source is gone.
    Engine::SoundSource* Source() const { return _source.Get(); }
    IAudioGroup* Group() const override { return _group; }
    OverrideSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    /// Stores the flags and applies the combination at once.
    void SetOverrideGroupFlags(OverrideSettingsFlag flags);

    /// Leaves the old group (its handlers and its list) and joins `group` (null: none). Does not apply
    /// the combination by itself.
    void SetGroup(IAudioGroup* group);

    /// Starts the source again, nothing else.
    void Play();
    /// Stops the source, then runs the completion callbacks.
    void Stop();
    /// Appends a completion callback.
    void SetOnComplete(std::function<void()> callback);
    std::size_t CompletionCallbackCount() const { return _onComplete.size(); }

    /// Used by AudioGroup when it goes away with this stream still in it.
    void ForgetGroup(const AudioGroup& group);

    ~AudioStream() override;

    /// Content fields: _id, _source (default: the first SoundSource on the object).
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Tokens of the three handlers on one layer; all zero while not listening there.
    struct Listening {
        std::uint64_t volume = 0;
        std::uint64_t mute = 0;
        std::uint64_t pause = 0;
        bool Active() const { return volume != 0; }
    };

    void Listen(IAudioSettingsLayer& layer, Listening& tokens);
    static void StopListening(IAudioSettingsLayer& layer, Listening& tokens);
    /// Own and global layer; a layer already listened to is left as it is.
    void SubscribeSettings();
    void UnsubscribeSettings();
    void ResetStream();
    /// Applies volume, mute and pause to the source.
    void InternalUpdate();
    void RunCompletion();

    float CombinedVolume() const;
    bool CombinedMute() const;
    bool CombinedPause() const;
    void OnVolumeChanged(float);
    void OnMute(bool);
    void OnPause(bool);
    void ApplyPause(bool pause);
    IAudioSettingsLayer* GlobalLayer() const;

    bool _pause = false;
    std::string _id;
    Engine::Handle<Engine::SoundSource> _source;
    AudioSettingsLayer _settings;
    IAudioGroup* _group = nullptr;
    OverrideSettingsFlag _overrideGroupFlags = OverrideSettingsFlag::None;
    std::vector<std::function<void()>> _onComplete;
    /// Room for the copy a completion run calls from.
    std::vector<std::function<void()>> _completing;
    // Raised by every reset, so a completion run can tell that a callback handed the stream out again.
    std::uint64_t _resets = 0;

    Listening _ownListening;
    Listening _globalListening;
    Listening _groupListening;
    Engine::Handle<IAudioSettingsManager> _globalListened;

    friend class Builder;
};

/// Sets up one stream and starts it. A builder made on a pooled stream resets it; one that is dropped
/// (or disposed) without Play gives its stream back to its pool. Setters on an empty builder do nothing.
class AudioStream::Builder {
public:
    /// An empty builder.
    Builder() = default;
    /// Resets the stream and holds it.
    explicit Builder(AudioStream& stream);
    /// Holds a new stream made on the source, without a reset.
    explicit Builder(Engine::SoundSource& source);
    Builder(Builder&& other) noexcept;
    Builder& operator=(Builder&& other) noexcept;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& SetClip(std::shared_ptr<Engine::SoundClip> clip);
    Builder& SetLoop(bool loop);
    Builder& SetID(std::string id);
    Builder& SetGroup(IAudioGroup* group);
    Builder& SetVolume(float volume);
    Builder& SetMute(bool mute);
    Builder& SetPause(bool pause);
    Builder& SetOverrideGroupFlags(OverrideSettingsFlag flags);
    Builder& SetOnComplete(std::function<void()> callback);

    /// Joins the default group when the stream has none, starts listening, plays the source, applies
    /// the combination, lets go of the stream and returns it. Null on an empty builder.
    IAudioStream* Play();
    /// Gives a held stream back through its IPoolable, if it has one, and lets go of it.
    void Dispose();

    /// The stream being set up, or null once started or given back.
    AudioStream* Stream() const { return _stream.Get(); }

private:
    Engine::Handle<AudioStream> _stream;
};

} // namespace Nimbra
