#include "engine/math/Quat.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/ext/quaternion_common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace Engine {
namespace {

// glm stores quaternions as (w, x, y, z) in its constructor; keep the shuffling in one place.
glm::quat ToGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quat FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vec3 v) { return glm::vec3(v.x, v.y, v.z); }
Vec3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative angle wraps to exactly 360 in float; report it as 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

} // namespace

Quat Quat::Euler(Vec3 degrees)
{
    // eulerAngleYXZ builds Ry * Rx * Rz, which applies z first and y last.
    const glm::mat4 m = glm::eulerAngleYXZ(glm::radians(degrees.y), glm::radians(degrees.x),
                                           glm::radians(degrees.z));
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quat Quat::AngleAxis(float degrees, Vec3 axis)
{
    const glm::vec3 a = ToGlm(axis);
    const float length = glm::length(a);
    if (length < 1e-6f)
        return Identity;
    return FromGlm(glm::angleAxis(glm::radians(degrees), a / length));
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up)
{
    const glm::vec3 f = ToGlm(forward);
    const float length = glm::length(f);
    if (length < 1e-6f)
        return Identity;
    const glm::vec3 direction = f / length;
    // With up along the view direction there is no defined roll: take the shortest turn instead.
    if (glm::length(glm::cross(ToGlm(up), direction)) < 1e-6f)
        return FromGlm(glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), direction));
    // Our axes (x right, y up, z forward) are left-handed, so +z is the look direction.
    return FromGlm(glm::normalize(glm::quatLookAtLH(direction, ToGlm(up))));
}

Vec3 Quat::EulerAngles() const
{
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(ToGlm(*this)), yaw, pitch, roll);
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)), WrapDegrees(glm::degrees(roll))};
}

Quat Quat::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }

Quat Quat::Normalized() const { return FromGlm(glm::normalize(ToGlm(*this))); }

Quat operator*(Quat a, Quat b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Vec3 operator*(Quat q, Vec3 v) { return FromGlm(ToGlm(q) * ToGlm(v)); }

Quat Slerp(Quat a, Quat b, float u) { return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Clamp01(u))); }

float Angle(Quat a, Quat b)
{
    // atan2 of the relative rotation keeps small angles precise where acos(dot) rounds to zero,
    // and |w| folds q and -q together so the answer stays within 0..180.
    const glm::quat d = glm::inverse(ToGlm(a)) * ToGlm(b);
    const float s = glm::length(glm::vec3(d.x, d.y, d.z));
    return glm::degrees(2.0f * std::atan2(s, std::abs(d.w)));
}

} // namespace Engine
