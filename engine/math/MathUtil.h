#pragma once

// Scalar helpers shared by every math type. Lerp is clamped everywhere in the engine: an
// overshooting tween parameter must never push a value past its end point.

namespace Engine {

inline constexpr float Pi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float Deg2Rad = Pi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float Rad2Deg = 180.0f / Pi;

/// Absolute value (constexpr, unlike std::abs on float before C++23).
constexpr float Abs(float v) { return v < 0.0f ? -v : v; }

/// v limited to [min, max]. Expects min <= max.
constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }

/// v limited to [0, 1].
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + (b - a) * u with u clamped to [0, 1].
constexpr float Lerp(float a, float b, float u) { return a + (b - a) * Clamp01(u); }

/// a + (b - a) * u, u not clamped: extrapolates for u outside [0, 1].
constexpr float LerpUnclamped(float a, float b, float u) { return a + (b - a) * u; }

/// Where v lies between a and b, as a fraction clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v)
{
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

/// True when a and b differ by no more than float noise: 1e-5 relative, 1e-6 absolute near zero.
constexpr bool Approximately(float a, float b)
{
    const float larger = Abs(a) > Abs(b) ? Abs(a) : Abs(b);
    const float tolerance = larger * 1e-5f > 1e-6f ? larger * 1e-5f : 1e-6f;
    return Abs(b - a) <= tolerance;
}

/// +1 for v >= 0, -1 otherwise. Zero counts as positive so a direction taken from Sign is never 0.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// Steps current towards target by at most maxDelta without overshooting (e.g. speed * dt).
constexpr float MoveTowards(float current, float target, float maxDelta)
{
    if (Abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

} // namespace Engine
