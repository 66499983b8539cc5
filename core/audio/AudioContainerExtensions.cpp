/*
 * Holds the non-template halves of the chaining calls, so the header's templates have only the
 * typed return value to add. Each operation asks Found first, which both tests the pointer and
 * logs, and touches the settings layer only when it returns true.
 */
#include "core/audio/AudioContainerExtensions.h"

#include "engine/log/Log.h"

namespace Nimbra::AudioContainerExtensions::Detail {
namespace {

bool Found(const IAudioSettingsContainer* container)
{
    if (!container) {
        Engine::Log::Warning("Container not found.");
        return false;
    }
    return true;
}

} // namespace

void SetVolume(IAudioSettingsContainer* container, float volume)
{
    if (Found(container)) {
        container->Settings().SetVolume(volume);
    }
}

void SetMute(IAudioSettingsContainer* container, bool mute)
{
    if (Found(container)) {
        container->Settings().SetMute(mute);
    }
}

void SetPause(IAudioSettingsContainer* container, bool pause)
{
    if (Found(container)) {
        container->Settings().SetPause(pause);
    }
}

void StopTween(IAudioSettingsContainer* container)
{
    if (Found(container)) {
        container->Settings().StopTween();
    }
}

void TweenVolume(IAudioSettingsContainer* container, float volume, float duration,
                 const std::function<void(Engine::TweenHandle)>& tweenerAction)
{
    if (Found(container)) {
        // The tween has been requested before the callback sees its handle, and the callback runs
        // before this function returns. Calling an empty std::function would throw, hence the
        // test.
        Engine::TweenHandle tween = container->Settings().TweenVolume(volume, duration);
        if (tweenerAction) {
            tweenerAction(tween);
        }
    }
}

} // namespace Nimbra::AudioContainerExtensions::Detail
