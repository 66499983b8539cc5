#pragma once

#include "core/audio/IAudioSettingsContainer.h"
#include "engine/tween/TweenHandle.h"

#include <concepts>
#include <functional>

// Settings operations on any container (the global service, a group, a stream), each forwarding to the
// container's Settings layer and returning the same container, as its own type, so calls chain. With no
// container each logs the warning "Container not found." and does nothing else.
namespace Nimbra::AudioContainerExtensions {

namespace Detail {
void SetVolume(IAudioSettingsContainer* container, float volume);
void SetMute(IAudioSettingsContainer* container, bool mute);
void SetPause(IAudioSettingsContainer* container, bool pause);
void StopTween(IAudioSettingsContainer* container);
void TweenVolume(IAudioSettingsContainer* container, float volume, float duration,
                 const std::function<void(Engine::TweenHandle)>& tweenerAction);
} // namespace Detail

template <std::derived_from<IAudioSettingsContainer> C>
C* SetVolume(C* container, float volume)
{
    Detail::SetVolume(container, volume);
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* SetMute(C* container, bool mute)
{
    Detail::SetMute(container, mute);
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* SetPause(C* container, bool pause)
{
    Detail::SetPause(container, pause);
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* StopTween(C* container)
{
    Detail::StopTween(container);
    return container;
}

/// Starts the layer's volume tween to `volume` over `duration` seconds, then hands it to `tweenerAction`
/// when one is given.
template <std::derived_from<IAudioSettingsContainer> C>
C* TweenVolume(C* container, float volume, float duration,
               const std::function<void(Engine::TweenHandle)>& tweenerAction = {})
{
    Detail::TweenVolume(container, volume, duration, tweenerAction);
    return container;
}

} // namespace Nimbra::AudioContainerExtensions
