/*
 * Checks IsPlaying before Kill, so the result tells whether a running tween was stopped.
 */
#include "core/util/TweenExtensions.h"

namespace Nimbra::TweenExtensions {

bool KillIfPlaying(Engine::TweenHandle tween, bool complete)
{
    if (!tween.IsPlaying()) {
        return false;
    }
    tween.Kill(complete);
    return true;
}

} // namespace Nimbra::TweenExtensions
