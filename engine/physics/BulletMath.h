#pragma once

// Private to engine sources: moving values between the engine's maths types and Bullet's. Both use
// the same axes and the same quaternion convention, so these are plain copies.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

#include <LinearMath/btTransform.h>

namespace Engine {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) { return btTransform(ToBullet(rotation), ToBullet(position)); }

inline Vec3 FromBullet(const btVector3& v)
{
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat FromBullet(const btQuaternion& q)
{
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

} // namespace Engine
