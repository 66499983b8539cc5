#pragma once

#include "engine/scene/Handle.h"

#include <vector>

namespace Engine {

class Collider;
class Component;
class Rigidbody;
struct Collision;

/// Raises the physics enter hooks on components. One side of a contact is told through every enabled
/// component on the collider's object and, when the collider belongs to a body on another object, on
/// the body's object too. Handlers may destroy or disable anything: each call first checks that the
/// receiver and the other collider still exist.
class ContactDispatch {
public:
    void TriggerEnter(Collider& self, Rigidbody* selfBody, Collider& other);
    void CollisionEnter(Collider& self, Rigidbody* selfBody, const Collision& collision);

private:
    void GatherReceivers(Collider& self, Rigidbody* selfBody);

    std::vector<Handle<Component>> _receivers;
};

} // namespace Engine
