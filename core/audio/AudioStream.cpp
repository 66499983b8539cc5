/*
 * Drives a SoundSource from the stream's own, global and group settings, from setup to the end of
 * the sound. A Builder holds the stream while it is configured; its Play joins a group,
 * subscribes, starts the source and lets go. From then on layer events push changes to the source,
 * while Update polls for the end and RunCompletion calls the stored callbacks, which for a pooled
 * stream include its return. Handlers capture the stream's raw address, so subscriptions must be
 * undone before it dies; the token sets record which are open.
 */
#include "core/audio/AudioStream.h"

#include "core/audio/AudioGroup.h"
#include "core/audio/AudioGroupManager.h"
#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStreamManager.h"
#include "core/pools/IPoolable.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/FieldVisitor.h"
#include "engine/log/Log.h"

#include <utility>

namespace Nimbra {

AudioStream& AudioStream::CreateFromSource(Engine::SoundSource& source)
{
    // The source is set after the component is added, so it wins over the one Awake would pick,
    // whichever of the two happens first.
    AudioStream& stream = source.GetSceneObject().AddComponent<AudioStream>();
    stream._source = Engine::Handle<Engine::SoundSource>(&source);
    return stream;
}

AudioStream::Builder AudioStream::GetBuilder(Engine::SoundSource& source) { return Builder(source); }

AudioStream::Builder AudioStream::GetBuilder()
{
    if (IAudioStreamManager* manager = AudioStreamManager::Instance()) {
        return manager->GetStreamBuilder();
    }
    Engine::Log::Error("No audio stream service to take a stream from");
    return Builder();
}

IAudioStream* AudioStream::Play(std::shared_ptr<Engine::SoundClip> clip) { return Play(std::move(clip), PlayOptions()); }

IAudioStream* AudioStream::Play(std::shared_ptr<Engine::SoundClip> clip, PlayOptions options)
{
    Engine::SoundSource* source = options.source.Get();
    // A handle whose source is gone counts as no source and falls back to the pool. If that yields
    // an empty builder, the setters below do nothing and Play returns null.
    Builder builder = source ? GetBuilder(*source) : GetBuilder();
    builder.SetClip(std::move(clip));
    if (options.group) {
        builder.SetGroup(options.group);
    }
    if (options.id) {
        builder.SetID(std::move(*options.id));
    }
    if (options.loop) {
        builder.SetLoop(*options.loop);
    }
    if (options.volume) {
        builder.SetVolume(*options.volume);
    }
    if (options.mute) {
        builder.SetMute(*options.mute);
    }
    if (options.pause) {
        builder.SetPause(*options.pause);
    }
    if (options.overrideGroupFlags) {
        builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
    }
    // Appended behind the return callback that AudioStreamManager puts on a pooled stream, so
    // there the stream goes back first and this callback runs second, from RunCompletion's copy.
    if (options.onComplete) {
        builder.SetOnComplete(std::move(options.onComplete));
    }
    return builder.Play();
}

AudioStream::~AudioStream()
{
    // A stream that never woke gets no OnDestroy; nothing may keep calling into it.
    UnsubscribeSettings();
    SetGroup(nullptr);
}

void AudioStream::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_id", _id);
    v.Field("_source", _source);
}

void AudioStream::Awake()
{
    if (!_source) {
        _source = Engine::Handle<Engine::SoundSource>(GetComponent<Engine::SoundSource>());
    }
}

void AudioStream::Update()
{
    // Tested before the source, so that a paused source reporting that it is not playing is not
    // taken for a finished one.
    if (_pause) {
        return;
    }
    if (const Engine::SoundSource* source = _source.Get(); source && source->IsPlaying()) {
        return;
    }
    // Also reached when the source is gone, so waiting callbacks still run. An idle stream comes
    // here every frame and returns at once on its empty list.
    RunCompletion();
}

// The reset subscribes again to the own and global layers, so a disabled stream keeps its handlers
// until it is destroyed.
void AudioStream::OnDisable() { ResetStream(); }

void AudioStream::OnDestroy()
{
    UnsubscribeSettings();
    SetGroup(nullptr);
}

bool AudioStream::Loop() const
{
    const Engine::SoundSource* source = _source.Get();
    return source && source->Loop();
}

void AudioStream::SetLoop(bool loop)
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetLoop(loop);
    }
}

std::shared_ptr<Engine::SoundClip> AudioStream::Clip() const
{
    const Engine::SoundSource* source = _source.Get();
    return source ? source->Clip() : nullptr;
}

void AudioStream::SetClip(std::shared_ptr<Engine::SoundClip> clip)
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetClip(std::move(clip));
    }
}

// The new flags replace the old set, so a caller wanting two bits passes both together. No layer
// event reports this change, hence the direct update.
void AudioStream::SetOverrideGroupFlags(OverrideSettingsFlag flags)
{
    _overrideGroupFlags = flags;
    InternalUpdate();
}

void AudioStream::SetGroup(IAudioGroup* group)
{
    // The old group is left before _group changes, because the tokens are only valid on that
    // group's layer. Only an AudioGroup keeps a list of streams; another IAudioGroup gets the
    // handlers alone.
    if (_group) {
        if (_groupListening.Active()) {
            StopListening(_group->Settings(), _groupListening);
        }
        if (auto* record = dynamic_cast<AudioGroup*>(_group)) {
            record->Remove(*this);
        }
    }
    _groupListening = {};
    _group = group;
    if (group) {
        if (auto* record = dynamic_cast<AudioGroup*>(group)) {
            record->Add(*this);
        }
        Listen(group->Settings(), _groupListening);
    }
}

void AudioStream::ForgetGroup(const AudioGroup& group)
{
    // The comparison protects a stream that has since joined another group. Tokens are dropped
    // without unsubscribing, since the layer goes away with its group.
    if (_group == &group) {
        _group = nullptr;
        _groupListening = {};
    }
}

void AudioStream::Play()
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->Play();
    }
}

void AudioStream::Stop()
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->Stop();
    }
    // Runs the callbacks before Stop returns, even on a paused stream, instead of leaving them to
    // the next Update.
    RunCompletion();
}

void AudioStream::SetOnComplete(std::function<void()> callback) { _onComplete.push_back(std::move(callback)); }

void AudioStream::Listen(IAudioSettingsLayer& layer, Listening& tokens)
{
    // A second subscription would overwrite the tokens, and the first handlers could then no
    // longer be removed. The check reads the volume token alone, so the three are set and cleared
    // together.
    if (tokens.Active()) {
        return;
    }
    tokens.volume = layer.SubscribeOnVolumeChangedEvent([this](float value) { OnVolumeChanged(value); });
    tokens.mute = layer.SubscribeOnMuteEvent([this](bool value) { OnMute(value); });
    tokens.pause = layer.SubscribeOnPauseEvent([this](bool value) { OnPause(value); });
}

void AudioStream::StopListening(IAudioSettingsLayer& layer, Listening& tokens)
{
    layer.UnsubscribeOnVolumeChangedEvent(tokens.volume);
    layer.UnsubscribeOnMuteEvent(tokens.mute);
    layer.UnsubscribeOnPauseEvent(tokens.pause);
    tokens = {};
}

void AudioStream::SubscribeSettings()
{
    Listen(_settings, _ownListening);
    if (_globalListening.Active()) {
        return;
    }
    // With no global service yet, the tokens stay zero and a later call tries again. The handle
    // remembers which service was used, so unsubscribing goes to that one and can tell when it is
    // gone.
    if (IAudioSettingsManager* global = AudioSettingsManager::Instance()) {
        Listen(global->Settings(), _globalListening);
        _globalListened = Engine::Handle<IAudioSettingsManager>(global, dynamic_cast<const Engine::Object*>(global));
    }
}

void AudioStream::UnsubscribeSettings()
{
    if (_ownListening.Active()) {
        StopListening(_settings, _ownListening);
    }
    if (_globalListening.Active()) {
        // The global service may have gone first (at shutdown); its handlers went with it.
        if (IAudioSettingsManager* global = _globalListened.Get()) {
            StopListening(global->Settings(), _globalListening);
        }
        _globalListening = {};
        _globalListened = {};
    }
}

void AudioStream::ResetStream()
{
    // Handlers and group go first, so that nothing raised by resetting the settings reaches a
    // half-reset stream. The source itself stays attached, and the last two calls subscribe afresh
    // and push the cleared state to it.
    UnsubscribeSettings();
    SetGroup(nullptr);
    _pause = false;
    _id.clear();
    _settings.Reset();
    _onComplete.clear();
    ++_resets;
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetLoop(false);
        source->SetClip(nullptr);
    }
    _overrideGroupFlags = OverrideSettingsFlag::None;
    SubscribeSettings();
    InternalUpdate();
}

void AudioStream::RunCompletion()
{
    if (_onComplete.empty()) {
        return;
    }
    // The callbacks run from a copy, in the room kept from the last run (a run inside a callback makes
    // its own).
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(_completing);
    callbacks.assign(_onComplete.begin(), _onComplete.end());
    // Example: with _resets at 4, a callback that leads to a reset raises it to 5; the values
    // differ, so the list, perhaps refilled for the next sound, is left alone.
    const std::uint64_t resets = _resets;
    for (const auto& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
    // A pooled stream was reset by its give-back and may already serve a new sound that a callback
    // started; that sound's callbacks must stay.
    if (_resets == resets) {
        _onComplete.clear();
    }
    // Destroys the copied callbacks and what they captured but keeps the allocation. A nested run
    // may already have stored its own buffer, so the larger one is kept.
    callbacks.clear();
    if (callbacks.capacity() > _completing.capacity()) {
        _completing.swap(callbacks);
    }
}

IAudioSettingsLayer* AudioStream::GlobalLayer() const
{
    IAudioSettingsManager* global = AudioSettingsManager::Instance();
    return global ? &global->Settings() : nullptr;
}

// Example: own 0.5, global 0.8 and group 0.5 give 0.2; with the Volume flag set the group drops
// out and the result is 0.4. The flags never lift the global factor.
float AudioStream::CombinedVolume() const
{
    float volume = _settings.Volume();
    if (const IAudioSettingsLayer* global = GlobalLayer()) {
        volume *= global->Volume();
    }
    if (_group && !HasFlag(_overrideGroupFlags, OverrideSettingsFlag::Volume)) {
        volume *= _group->Settings().Volume();
    }
    return volume;
}

// One muted level is enough, so clearing the stream's own mute has no audible effect while the
// global layer or a heeded group is muted.
bool AudioStream::CombinedMute() const
{
    bool mute = _settings.Mute();
    if (const IAudioSettingsLayer* global = GlobalLayer()) {
        mute = mute || global->Mute();
    }
    if (_group && !HasFlag(_overrideGroupFlags, OverrideSettingsFlag::Mute)) {
        mute = mute || _group->Settings().Mute();
    }
    return mute;
}

bool AudioStream::CombinedPause() const
{
    bool pause = _settings.Pause();
    if (const IAudioSettingsLayer* global = GlobalLayer()) {
        pause = pause || global->Pause();
    }
    if (_group && !HasFlag(_overrideGroupFlags, OverrideSettingsFlag::Pause)) {
        pause = pause || _group->Settings().Pause();
    }
    return pause;
}

void AudioStream::InternalUpdate()
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetVolume(CombinedVolume());
        source->SetMute(CombinedMute());
    }
    // Outside the source check, because _pause must follow the layers even when there is no source
    // to act on.
    ApplyPause(CombinedPause());
}

void AudioStream::ApplyPause(bool pause)
{
    _pause = pause;
    if (Engine::SoundSource* source = _source.Get()) {
        if (pause) {
            source->Pause();
        } else {
            source->UnPause();
        }
    }
}

// The argument is one layer's value, not the product, so it is ignored and all layers are read
// again. This needs the layer to hold its new value before it raises the event.
void AudioStream::OnVolumeChanged(float)
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetVolume(CombinedVolume());
    }
}

void AudioStream::OnMute(bool)
{
    if (Engine::SoundSource* source = _source.Get()) {
        source->SetMute(CombinedMute());
    }
}

// Example: the group resumes and sends false while the stream's own layer is still paused; the
// recomputed result is true and the sound stays paused.
void AudioStream::OnPause(bool) { ApplyPause(CombinedPause()); }

// Builder

AudioStream::Builder::Builder(AudioStream& stream)
{
    // Clears the completion list too, so callbacks meant for the new sound must be added after the
    // builder is made, as AudioStreamManager does.
    stream.ResetStream();
    _stream = Engine::Handle<AudioStream>(&stream);
}

// Without a reset, the clip and loop already set on the source stay unless a setter replaces them;
// its volume and mute are overwritten when Play applies the combination.
AudioStream::Builder::Builder(Engine::SoundSource& source)
    : _stream(Engine::Handle<AudioStream>(&AudioStream::CreateFromSource(source)))
{
}

// Emptying the other builder keeps its destructor from giving back the stream that has just moved
// here.
AudioStream::Builder::Builder(Builder&& other) noexcept : _stream(std::exchange(other._stream, {})) {}

AudioStream::Builder& AudioStream::Builder::operator=(Builder&& other) noexcept
{
    // Self-assignment would otherwise give back the very stream being kept.
    if (this != &other) {
        Dispose();
        _stream = std::exchange(other._stream, {});
    }
    return *this;
}

AudioStream::Builder::~Builder() { Dispose(); }

AudioStream::Builder& AudioStream::Builder::SetClip(std::shared_ptr<Engine::SoundClip> clip)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetClip(std::move(clip));
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetLoop(loop);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetID(std::string id)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetID(std::move(id));
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetGroup(group);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetVolume(float volume)
{
    if (AudioStream* stream = _stream.Get()) {
        // Writes the layer, not the source. A reset stream is already subscribed and follows at
        // once; one made on a source gets the value when Play applies the combination.
        stream->_settings.SetVolume(volume);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetMute(bool mute)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->_settings.SetMute(mute);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPause(bool pause)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->_settings.SetPause(pause);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(OverrideSettingsFlag flags)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetOverrideGroupFlags(flags);
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOnComplete(std::function<void()> callback)
{
    if (AudioStream* stream = _stream.Get()) {
        stream->SetOnComplete(std::move(callback));
    }
    return *this;
}

IAudioStream* AudioStream::Builder::Play()
{
    AudioStream* stream = _stream.Get();
    if (!stream) {
        return nullptr;
    }
    // The group has to be settled before InternalUpdate below, or its volume, mute and pause would
    // be missing from the first values applied.
    if (!stream->_group) {
        if (IAudioGroupManager* groups = AudioGroupManager::Instance()) {
            stream->SetGroup(groups->DefaultGroup());
        }
    }
    stream->SubscribeSettings();
    if (Engine::SoundSource* source = stream->Source()) {
        source->Play();
    }
    // Comes after the start so that a requested pause acts on a source that is already playing,
    // and the sound begins held.
    stream->InternalUpdate();
    // Letting go here stops the builder's destructor from returning a stream that is now playing.
    _stream = {};
    return stream;
}

void AudioStream::Builder::Dispose()
{
    // The handle is emptied before the return, so a second Dispose, or the destructor after it,
    // finds nothing to give back.
    AudioStream* stream = std::exchange(_stream, {}).Get();
    if (!stream) {
        return;
    }
    if (auto* poolable = stream->GetComponent<IPoolable>()) {
        poolable->Return();
    }
}

} // namespace Nimbra
