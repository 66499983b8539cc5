#pragma once

#include "core/audio/IAudioSettingsLayer.h"
#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class FieldVisitor;
}

namespace Nimbra {

/// One level of audio settings: volume, mute and pause with their change events and a volume tween.
/// A plain record that content can fill (_mute, _volume, _pause). Starts at volume 1, not muted, not
/// paused.
class AudioSettingsLayer final : public IAudioSettingsLayer {
public:
    AudioSettingsLayer() = default;
    /// Stops a running volume tween, which would otherwise write into a gone layer.
    ~AudioSettingsLayer() override;
    /// Moving is for filling lists from content: the values and subscribers move, a running tween stops.
    AudioSettingsLayer(AudioSettingsLayer&& other) noexcept;
    AudioSettingsLayer& operator=(AudioSettingsLayer&& other) noexcept;

    float Volume() const override { return _volume; }
    /// Stops the volume tween (without completing it), stores the value and raises OnVolumeChanged with
    /// it, also when it is unchanged.
    void SetVolume(float volume);
    bool Mute() const override { return _mute; }
    /// Nothing happens when the value is the current one; otherwise stores it and raises OnMute.
    void SetMute(bool mute);
    bool Pause() const override { return _pause; }
    /// Nothing happens when the value is the current one; otherwise stores it and raises OnPause.
    void SetPause(bool pause);

    /// Stops the volume tween, then volume 1, not muted, not paused, through the setters above.
    void Reset();
    /// Tweens the volume from where it is to `endValue` over `duration` seconds (scaled time, the tween
    /// library's default easing), raising OnVolumeChanged at every step. Replaces a running volume tween.
    Engine::TweenHandle TweenVolume(float endValue, float duration);
    /// Stops the volume tween without completing it; the volume stays where the tween had taken it.
    void StopTween();

    std::uint64_t SubscribeOnVolumeChangedEvent(std::function<void(float)> handler) override;
    void UnsubscribeOnVolumeChangedEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnMuteEvent(std::function<void(bool)> handler) override;
    void UnsubscribeOnMuteEvent(std::uint64_t token) override;
    std::uint64_t SubscribeOnPauseEvent(std::function<void(bool)> handler) override;
    void UnsubscribeOnPauseEvent(std::uint64_t token) override;

    /// The handler lists, to see who listens.
    const Engine::Event<float>& OnVolumeChangedEvent() const { return _onVolumeChanged; }
    const Engine::Event<bool>& OnMuteEvent() const { return _onMute; }
    const Engine::Event<bool>& OnPauseEvent() const { return _onPause; }

    void Fields(Engine::FieldVisitor& v);

private:
    bool _mute = false;
    float _volume = 1.0f;
    bool _pause = false;
    Engine::TweenHandle _volumeTweener;
    Engine::Event<float> _onVolumeChanged;
    Engine::Event<bool> _onMute;
    Engine::Event<bool> _onPause;
};

} // namespace Nimbra
