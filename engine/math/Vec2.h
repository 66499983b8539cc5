#pragma once

#include "engine/math/MathUtil.h"

#include <cmath>

namespace Engine {

/// 2D float vector: screen positions, UVs, stick input, ground-plane offsets.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vec2 Zero;
    static const Vec2 One;
    static const Vec2 Up;    ///< (0, 1)
    static const Vec2 Down;  ///< (0, -1)
    static const Vec2 Right; ///< (1, 0)
    static const Vec2 Left;  ///< (-1, 0)

    /// x² + y²; cheaper than Length for comparisons.
    constexpr float SqrLength() const { return x * x + y * y; }
    /// Euclidean length.
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec2 Normalized() const;

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline constexpr Vec2 Vec2::Zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::One{1.0f, 1.0f};
inline constexpr Vec2 Vec2::Up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::Down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::Right{1.0f, 0.0f};
inline constexpr Vec2 Vec2::Left{-1.0f, 0.0f};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }
/// Exact component comparison; use Approximately on components for computed values.
constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

/// Component-wise product.
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }
/// Per-component lerp, u clamped to [0, 1].
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float u) { return a + (b - a) * Clamp01(u); }
/// Per-component lerp, extrapolating outside [0, 1].
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float u) { return a + (b - a) * u; }

inline Vec2 Vec2::Normalized() const
{
    const float length = Length();
    return length > 1e-6f ? *this / length : Zero;
}

/// Moves current in a straight line towards target by at most maxDistance, never overshooting.
inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance)
{
    const Vec2 delta = target - current;
    const float distance = delta.Length();
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

} // namespace Engine
