#pragma once

#include "engine/math/Vec3.h"

namespace Engine {

class Collider;
class Rigidbody;

/// What OnCollisionEnter hears about a new contact, from the receiving side's point of view.
struct Collision {
    /// The receiver's own collider that was touched.
    Collider* thisCollider = nullptr;
    /// The collider it touched.
    Collider* collider = nullptr;
    /// The other collider's body; null when that collider is static.
    Rigidbody* rigidbody = nullptr;
    /// World position of the deepest contact point.
    Vec3 point;
    /// Unit normal at the contact, pointing from the other collider towards the receiver.
    Vec3 normal;
    /// The other side's velocity minus the receiver's at the contact point, before the step's push
    /// (m/s). For a ring dropping onto a static stair it points up, at the falling speed.
    Vec3 relativeVelocity;
};

} // namespace Engine
