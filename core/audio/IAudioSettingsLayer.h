#pragma once

#include <cstdint>
#include <functional>

namespace Nimbra {

/// The read side of one level of audio settings (global, a group, a stream) and its change events.
class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;

    /// Factor on loudness at this level; 1 leaves it unchanged.
    virtual float Volume() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;

    /// Raised with the new volume on every write and every step of a volume tween.
    virtual std::uint64_t SubscribeOnVolumeChangedEvent(std::function<void(float)> handler) = 0;
    virtual void UnsubscribeOnVolumeChangedEvent(std::uint64_t token) = 0;
    /// Raised with the new state when it changes.
    virtual std::uint64_t SubscribeOnMuteEvent(std::function<void(bool)> handler) = 0;
    virtual void UnsubscribeOnMuteEvent(std::uint64_t token) = 0;
    /// Raised with the new state when it changes.
    virtual std::uint64_t SubscribeOnPauseEvent(std::function<void(bool)> handler) = 0;
    virtual void UnsubscribeOnPauseEvent(std::uint64_t token) = 0;
};

} // namespace Nimbra
