#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vec2.h"

#include <cmath>

namespace Engine {

/// 3D float vector in world units (metres). World axes: +y up, +z along the track, +x to the right.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vec3 Zero;
    static const Vec3 One;
    static const Vec3 Up;      ///< (0, 1, 0)
    static const Vec3 Down;    ///< (0, -1, 0)
    static const Vec3 Forward; ///< (0, 0, 1): down the track
    static const Vec3 Back;    ///< (0, 0, -1)
    static const Vec3 Right;   ///< (1, 0, 0)
    static const Vec3 Left;    ///< (-1, 0, 0)

    /// x² + y² + z²; cheaper than Length for comparisons.
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    /// Euclidean length.
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; a (near) zero vector stays zero.
    Vec3 Normalized() const;

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

inline constexpr Vec3 Vec3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::Back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 Vec3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::Left{-1.0f, 0.0f, 0.0f};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Exact component comparison; use Approximately on components for computed values.
constexpr bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

/// Component-wise product.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// Cross product; with these axes Cross(Up, Forward) == Right.
constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (b - a).Length(); }
/// Per-component lerp, u clamped to [0, 1].
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float u) { return a + (b - a) * Clamp01(u); }
/// Per-component lerp, extrapolating outside [0, 1].
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float u) { return a + (b - a) * u; }

/// (x, y) of v, dropping z.
constexpr Vec2 ToVec2(Vec3 v) { return {v.x, v.y}; }
/// (v.x, v.y, z).
constexpr Vec3 ToVec3(Vec2 v, float z = 0.0f) { return {v.x, v.y, z}; }

inline Vec3 Vec3::Normalized() const
{
    const float length = Length();
    return length > 1e-6f ? *this / length : Zero;
}

/// Moves current in a straight line towards target by at most maxDistance, never overshooting.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance)
{
    const Vec3 delta = target - current;
    const float distance = delta.Length();
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

/// v with its component along planeNormal removed (e.g. velocity flattened onto the road surface).
/// The normal need not be unit length; a zero normal returns v unchanged.
constexpr Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal)
{
    const float sqrLength = planeNormal.SqrLength();
    if (sqrLength < 1e-12f)
        return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

} // namespace Engine
