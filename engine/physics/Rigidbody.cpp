/*
 * Keeps a body's settings and velocities in the component and carries them to the Bullet body when
 * there is one. Simulated looks that body up, and the motion methods branch on the result. Changed
 * settings reach the backend through SettingsChanged, while OnEnable and OnDisable add and remove
 * the body. With no current backend, the settings are still stored.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Null when there is no backend; callers also allow for a backend that has no body for this
// component.
btRigidBody* Simulated(const Rigidbody& body)
{
    PhysicsBackend* backend = PhysicsBackend::Current();
    return backend ? backend->SimulationBody(body) : nullptr;
}

} // namespace

void Rigidbody::SettingsChanged()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->BodyChanged(*this);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic != _isKinematic) {
        _isKinematic = kinematic;
        SettingsChanged();
    }
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (useGravity != _useGravity) {
        _useGravity = useGravity;
        SettingsChanged();
    }
}

void Rigidbody::SetMass(float mass)
{
    _mass = mass;
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag)
{
    _drag = drag;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag)
{
    _angularDrag = drag;
    SettingsChanged();
}

Vec3 Rigidbody::Velocity() const
{
    const btRigidBody* body = Simulated(*this);
    // The simulation's value wins while a body exists. Without one, a dynamic body reports the
    // stored velocity, so a value set early reads back unchanged.
    return body ? FromBullet(body->getLinearVelocity()) : (_isKinematic ? Vec3::Zero : _velocity);
}

void Rigidbody::SetVelocity(Vec3 velocity)
{
    if (_isKinematic) {
        return;
    }
    // Stored as well as applied, because the Bullet body may not exist yet.
    _velocity = velocity;
    if (btRigidBody* body = Simulated(*this)) {
        body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not wake a sleeping body when its velocity is set, so without this it would
        // stay still.
        body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const
{
    const btRigidBody* body = Simulated(*this);
    return body ? FromBullet(body->getAngularVelocity()) : (_isKinematic ? Vec3::Zero : _angularVelocity);
}

void Rigidbody::SetAngularVelocity(Vec3 velocity)
{
    if (_isKinematic) {
        return;
    }
    _angularVelocity = velocity;
    if (btRigidBody* body = Simulated(*this)) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode)
{
    btRigidBody* body = Simulated(*this);
    // Unlike a velocity, a push is not stored: one given before the body is simulated is lost.
    if (!body || _isKinematic) {
        return;
    }
    // Bullet accumulates a force until the step integrates it, but an impulse changes the velocity
    // at once. On a mass of 2, an impulse of 10 adds 5 m/s, while a force of 10 over a 0.02 s step
    // adds 0.1 m/s.
    if (mode == ForceMode::Force) {
        body->applyCentralForce(ToBullet(force));
    } else {
        body->applyCentralImpulse(ToBullet(force));
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode)
{
    btRigidBody* body = Simulated(*this);
    if (!body || _isKinematic) {
        return;
    }
    // Same split as in AddForce, but the spin gained depends on the body's inertia, not on its
    // mass alone.
    if (mode == ForceMode::Force) {
        body->applyTorque(ToBullet(torque));
    } else {
        body->applyTorqueImpulse(ToBullet(torque));
    }
    body->activate(true);
}

void Rigidbody::MovePosition(Vec3 position) { GetTransform().SetPosition(position); }

void Rigidbody::MoveRotation(Quat rotation) { GetTransform().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const
{
    const btRigidBody* body = Simulated(*this);
    return body && !_isKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp()
{
    if (btRigidBody* body = Simulated(*this)) {
        body->activate(true);
    }
}

void Rigidbody::OnEnable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->AddBody(*this);
    }
}

void Rigidbody::OnDisable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        // Keep the motion, so a body switched off and on again carries on.
        if (const btRigidBody* body = backend->SimulationBody(*this); body && !_isKinematic) {
            // Has to be read before RemoveBody below takes the body out of the simulation. A
            // kinematic body is skipped, which leaves its stored velocities as they were.
            _velocity = FromBullet(body->getLinearVelocity());
            _angularVelocity = FromBullet(body->getAngularVelocity());
        }
        backend->RemoveBody(*this);
    }
}

void Rigidbody::Fields(FieldVisitor& v)
{
    v.Field("isKinematic", _isKinematic);
    v.Field("useGravity", _useGravity);
    v.Field("mass", _mass);
    v.Field("drag", _drag);
    v.Field("angularDrag", _angularDrag);
}

} // namespace Engine
