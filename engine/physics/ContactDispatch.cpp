/*
 * Tells one side of a new contact about it. GatherReceivers lists the components to tell, then
 * TriggerEnter or CollisionEnter calls the hook on those still alive and enabled. Both fill the
 * same _receivers list, so a handler must not start another dispatch on this object while one is
 * running.
 */
#include "engine/physics/ContactDispatch.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void ContactDispatch::GatherReceivers(Collider& self, Rigidbody* selfBody)
{
    // A snapshot: a handler may add or remove components on these very objects.
    _receivers.clear();
    SceneObject& own = self.GetSceneObject();
    for (const auto& c : own.Components()) {
        _receivers.emplace_back(c.get());
    }
    // When the body sits on the collider's own object, its components are already listed and would
    // hear the contact twice.
    if (selfBody && &selfBody->GetSceneObject() != &own) {
        for (const auto& c : selfBody->GetSceneObject().Components()) {
            _receivers.emplace_back(c.get());
        }
    }
}

void ContactDispatch::TriggerEnter(Collider& self, Rigidbody* selfBody, Collider& other)
{
    GatherReceivers(self, selfBody);
    const Handle<Collider> otherHandle(&other);
    for (const Handle<Component>& receiver : _receivers) {
        Component* c = receiver.Get();
        if (!otherHandle) {
            // An earlier handler destroyed the other collider, so the remaining receivers are not
            // told.
            return;
        }
        if (c && c->IsActiveAndEnabled()) {
            c->OnTriggerEnter(other);
        }
    }
}

void ContactDispatch::CollisionEnter(Collider& self, Rigidbody* selfBody, const Collision& collision)
{
    GatherReceivers(self, selfBody);
    // The raw pointer cannot show that the collider was destroyed; the handle can.
    const Handle<Collider> otherHandle(collision.collider);
    for (const Handle<Component>& receiver : _receivers) {
        Component* c = receiver.Get();
        if (!otherHandle) {
            return;
        }
        if (c && c->IsActiveAndEnabled()) {
            c->OnCollisionEnter(collision);
        }
    }
}

} // namespace Engine
