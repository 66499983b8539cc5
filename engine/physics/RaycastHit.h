#pragma once

#include "engine/math/Vec3.h"

namespace Engine {

class Collider;
class Rigidbody;

/// The closest thing a ray, sphere cast or box cast met.
struct RaycastHit {
    /// World position on the surface that was hit.
    Vec3 point;
    /// Unit surface normal there, facing the caster.
    Vec3 normal;
    /// How far the ray (or the cast shape's centre) travelled before the hit, metres.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

} // namespace Engine
