/*
 * Connects a collider to the current physics backend: enabling adds it, disabling removes it, and
 * changes are reported through ColliderChanged. With no current backend, setters still store their
 * values but nobody is told.
 */
#include "engine/physics/Collider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsBackend.h"

namespace Engine {

void Collider::SetIsTrigger(bool trigger)
{
    // Setting the same value again must not restart the overlaps.
    if (trigger == _isTrigger) {
        return;
    }
    _isTrigger = trigger;
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        // True marks a trigger switch; ShapeChanged passes false.
        backend->ColliderChanged(*this, true);
    }
}

Rigidbody* Collider::AttachedRigidbody() const
{
    PhysicsBackend* backend = PhysicsBackend::Current();
    return backend ? backend->BodyOf(*this) : nullptr;
}

void Collider::ShapeChanged()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->ColliderChanged(*this, false);
    }
}

void Collider::OnEnable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->AddCollider(*this);
    }
}

void Collider::OnDisable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->RemoveCollider(*this);
    }
}

void Collider::Fields(FieldVisitor& v) { v.Field("isTrigger", _isTrigger); }

} // namespace Engine
