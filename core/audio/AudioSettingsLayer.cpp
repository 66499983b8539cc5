/*
 * Stores volume, mute and pause and raises one event for each kind of change. Volume has two
 * writers, SetVolume and the tween, and SetVolume stops the tween first so that the two do not
 * compete. The tween's callback holds this layer's address, which is why destruction and moving
 * stop it too.
 */
#include "core/audio/AudioSettingsLayer.h"

#include "engine/content/FieldVisitor.h"
#include "engine/tween/Tweens.h"

#include <utility>

namespace Nimbra {

AudioSettingsLayer::~AudioSettingsLayer() { StopTween(); }

AudioSettingsLayer::AudioSettingsLayer(AudioSettingsLayer&& other) noexcept
    : _mute(other._mute), _volume(other._volume), _pause(other._pause),
      _onVolumeChanged(std::move(other._onVolumeChanged)), _onMute(std::move(other._onMute)),
      _onPause(std::move(other._onPause))
{
    // The callback points at the old layer, so the tween cannot be carried over. A layer moved
    // while fading from 1 to 0 and now at 0.4 leaves the new one resting at 0.4.
    other.StopTween();
}

AudioSettingsLayer& AudioSettingsLayer::operator=(AudioSettingsLayer&& other) noexcept
{
    if (this != &other) {
        // Both tweens must end: this layer's would overwrite the values taken below, and the
        // other's would go on writing to the moved-from layer.
        StopTween();
        other.StopTween();
        _mute = other._mute;
        _volume = other._volume;
        _pause = other._pause;
        _onVolumeChanged = std::move(other._onVolumeChanged);
        _onMute = std::move(other._onMute);
        _onPause = std::move(other._onPause);
    }
    return *this;
}

void AudioSettingsLayer::Fields(Engine::FieldVisitor& v)
{
    v.Field("_mute", _mute);
    v.Field("_volume", _volume);
    v.Field("_pause", _pause);
}

void AudioSettingsLayer::SetVolume(float volume)
{
    StopTween();
    // Stored before the event is raised, so a handler that reads Volume() gets the new value. The
    // range is not checked.
    _volume = volume;
    _onVolumeChanged.Raise(volume);
}

void AudioSettingsLayer::SetMute(bool mute)
{
    if (mute == _mute) {
        return;
    }
    // Storing first also means that a handler setting the same value again returns at the check
    // above instead of recursing.
    _mute = mute;
    _onMute.Raise(mute);
}

void AudioSettingsLayer::SetPause(bool pause)
{
    if (pause == _pause) {
        return;
    }
    _pause = pause;
    _onPause.Raise(pause);
}

void AudioSettingsLayer::Reset()
{
    StopTween();
    // On a layer already at its defaults this still raises the volume event once, while the two
    // calls below raise nothing.
    SetVolume(1.0f);
    SetMute(false);
    SetPause(false);
}

Engine::TweenHandle AudioSettingsLayer::TweenVolume(float endValue, float duration)
{
    StopTween();
    _volumeTweener = Engine::Tweens::To(_volume, endValue, duration, [this](float value) {
        _volume = value;
        // Raises the event directly, because SetVolume would stop the very tween that is making
        // this call.
        _onVolumeChanged.Raise(value);
    });
    return _volumeTweener;
}

void AudioSettingsLayer::StopTween()
{
    _volumeTweener.Kill(false);
    _volumeTweener = {};
}

std::uint64_t AudioSettingsLayer::SubscribeOnVolumeChangedEvent(std::function<void(float)> handler)
{
    return _onVolumeChanged.Add(std::move(handler));
}

void AudioSettingsLayer::UnsubscribeOnVolumeChangedEvent(std::uint64_t token) { _onVolumeChanged.Remove(token); }

std::uint64_t AudioSettingsLayer::SubscribeOnMuteEvent(std::function<void(bool)> handler)
{
    return _onMute.Add(std::move(handler));
}

void AudioSettingsLayer::UnsubscribeOnMuteEvent(std::uint64_t token) { _onMute.Remove(token); }

std::uint64_t AudioSettingsLayer::SubscribeOnPauseEvent(std::function<void(bool)> handler)
{
    return _onPause.Add(std::move(handler));
}

void AudioSettingsLayer::UnsubscribeOnPauseEvent(std::uint64_t token) { _onPause.Remove(token); }

} // namespace Nimbra
