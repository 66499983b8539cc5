#pragma once

#include "engine/math/MathUtil.h"

#include <cmath>

namespace Engine {

/// 4D float vector: shader parameters, homogeneous points, packed per-corner values.
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const Vec4 Zero;
    static const Vec4 One;

    /// x² + y² + z² + w²; cheaper than Length for comparisons.
    constexpr float SqrLength() const { return x * x + y * y + z * z + w * w; }
    /// Euclidean length.
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec4 Normalized() const;

    constexpr Vec4& operator+=(Vec4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vec4& operator-=(Vec4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vec4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

inline constexpr Vec4 Vec4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::One{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vec4 operator*(Vec4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }
constexpr Vec4 operator/(Vec4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
/// Exact component comparison; use Approximately on components for computed values.
constexpr bool operator==(Vec4 a, Vec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// Component-wise product.
constexpr Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Distance(Vec4 a, Vec4 b) { return (b - a).Length(); }
/// Per-component lerp, u clamped to [0, 1].
constexpr Vec4 Lerp(Vec4 a, Vec4 b, float u) { return a + (b - a) * Clamp01(u); }
/// Per-component lerp, extrapolating outside [0, 1].
constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float u) { return a + (b - a) * u; }

inline Vec4 Vec4::Normalized() const
{
    const float length = Length();
    return length > 1e-6f ? *this / length : Zero;
}

/// Moves current in a straight line towards target by at most maxDistance, never overshooting.
inline Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance)
{
    const Vec4 delta = target - current;
    const float distance = delta.Length();
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

} // namespace Engine
