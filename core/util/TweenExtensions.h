#pragma once

#include "engine/tween/TweenHandle.h"

namespace Nimbra::TweenExtensions {

/// Kills the tween when it is playing (running it to its end first when `complete`) and returns true;
/// an empty, dead or paused tween is left alone and gives false.
bool KillIfPlaying(Engine::TweenHandle tween, bool complete = false);

} // namespace Nimbra::TweenExtensions
