#pragma once

#include "engine/tween/TweenHandle.h"

#include <functional>

// The game-facing tween API. Everything acts on TweenManager::Active(); with no active manager, creation
// returns an empty handle and the rest does nothing.
namespace Engine::Tweens {

/// Tweens a float from `from` to `to` over `duration` seconds (ease-out-quad unless SetEase says otherwise),
/// handing each step's value to `onUpdate`.
TweenHandle To(float from, float to, float duration, std::function<void(float)> onUpdate);

/// Runs `fn` once `delay` seconds have passed (scaled time unless SetUnscaled).
TweenHandle DelayedCall(float delay, std::function<void()> fn);

/// Decaying oscillation over `duration` seconds: `onUpdate` gets a factor in about [-1, 1] that starts and
/// ends at exactly 0, swings `vibrato` times and comes back past rest by up to `elasticity` (0..1). Multiply
/// it by the punch amount: scale = base + punch * factor.
TweenHandle Punch(float duration, int vibrato, float elasticity, std::function<void(float)> onUpdate);

/// An empty sequence; fill it with Append, AppendInterval and AppendCallback before it first advances.
TweenHandle Sequence();

/// Kills every tween whose target is `target` (sequence children included); see TweenHandle::Kill.
void KillTarget(const void* target, bool complete = false);

/// Kills every tween without completing it; returns how many were live.
int KillAll();

/// Live tweens that advance on their own (a sequence counts once).
int ActiveCount();

} // namespace Engine::Tweens
