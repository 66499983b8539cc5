#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float OutBounce(float u)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (u < 1.0f / d)
        return n * u * u;
    if (u < 2.0f / d) {
        u -= 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (u < 2.5f / d) {
        u -= 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float u)
{
    // The closed forms drift a hair off 0 and 1 at the ends (elastic most of all); tweens rely on landing
    // exactly on their end values.
    if (!(u > 0.0f))
        return 0.0f;
    if (u >= 1.0f)
        return 1.0f;

    constexpr float back = 1.70158f;
    switch (ease) {
    case Ease::Linear:
        return u;
    case Ease::InQuad:
        return u * u;
    case Ease::OutQuad:
        return u * (2.0f - u);
    case Ease::InOutQuad:
        return u < 0.5f ? 2.0f * u * u : 1.0f - 0.5f * (2.0f - 2.0f * u) * (2.0f - 2.0f * u);
    case Ease::InCubic:
        return u * u * u;
    case Ease::OutCubic: {
        const float r = 1.0f - u;
        return 1.0f - r * r * r;
    }
    case Ease::InOutCubic: {
        if (u < 0.5f)
            return 4.0f * u * u * u;
        const float r = 2.0f - 2.0f * u;
        return 1.0f - 0.5f * r * r * r;
    }
    case Ease::InSine:
        return 1.0f - std::cos(u * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(u * Pi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(u * Pi));
    case Ease::OutBack: {
        const float r = u - 1.0f;
        return 1.0f + (back + 1.0f) * r * r * r + back * r * r;
    }
    case Ease::InBack:
        return (back + 1.0f) * u * u * u - back * u * u;
    case Ease::OutElastic:
        return std::exp2(-10.0f * u) * std::sin((10.0f * u - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
    case Ease::OutBounce:
        return OutBounce(u);
    }
    return u;
}

// f(u) = (1 - u) * s(u), s(u) = sin(2 pi vibrato u), with s's negative lobes multiplied by elasticity:
// the first swing goes toward the punch, each one comes back past rest only as far as elasticity allows,
// and the linear envelope fades it out to land exactly on rest at u = 1.
float PunchCurve(float u, int vibrato, float elasticity)
{
    u = std::clamp(u, 0.0f, 1.0f);
    const float swings = static_cast<float>(std::max(vibrato, 1));
    float s = std::sin(2.0f * Pi * swings * u);
    if (s < 0.0f)
        s *= std::clamp(elasticity, 0.0f, 1.0f);
    return (1.0f - u) * s;
}

} // namespace Engine
