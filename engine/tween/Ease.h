#pragma once

namespace Engine {

/// Shape of a tween's progress over one loop.
enum class Ease {
    Linear,
    InQuad,
    OutQuad, // the default for value tweens
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    InBack,
    OutElastic,
    OutBounce,
};

/// Eased progress for u in [0, 1] (clamped); exactly 0 at u = 0 and exactly 1 at u = 1. Back and elastic
/// shapes overshoot in between.
float Evaluate(Ease ease, float u);

/// Punch factor at progress u in [0, 1]: 0 at both ends, swinging `vibrato` times (clamped to at least 1)
/// with the swings back past rest scaled by `elasticity` (clamped to 0..1), within [-1, 1].
float PunchCurve(float u, int vibrato, float elasticity);

} // namespace Engine
