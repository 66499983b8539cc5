#pragma once

#include "engine/math/Vec3.h"

namespace Engine {

/// Unit quaternion rotation (x, y, z vector part, w scalar part). Default-constructed is Identity.
/// Euler angles are in degrees and apply about z first, then x, then y: roll, then pitch, then
/// yaw, so the heading (yaw about +y) is applied last. Positive yaw turns Forward towards Right.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quat Identity;

    /// Rotation from Euler angles in degrees: (pitch about x, yaw about y, roll about z).
    static Quat Euler(Vec3 degrees);
    /// Rotation of `degrees` about `axis` (any length; a zero axis gives Identity).
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// Rotation whose Forward points along `forward` and whose Up leans towards `up`.
    /// A zero forward gives Identity; forward parallel to up falls back to the shortest turn.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up);

    /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vec3 EulerAngles() const;
    /// The opposite rotation.
    Quat Inverse() const;
    /// Unit-length copy; a zero quaternion becomes Identity.
    Quat Normalized() const;
};

inline constexpr Quat Quat::Identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Composition: (a * b) * v rotates v by b first, then by a.
Quat operator*(Quat a, Quat b);
/// v rotated by q.
Vec3 operator*(Quat q, Vec3 v);
/// Exact component comparison. q and -q are the same rotation but compare unequal: use Angle for
/// "same orientation" checks.
constexpr bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

/// Spherical interpolation along the shorter arc, u clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float u);
/// Angle in degrees (0..180) of the rotation taking a to b.
float Angle(Quat a, Quat b);

} // namespace Engine
