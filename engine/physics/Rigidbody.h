#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace Engine {

/// How AddForce's vector is applied.
enum class ForceMode {
    Force,   ///< newtons, spread over the next step
    Impulse, ///< newton-seconds, at once
};

/// Makes its object (and the colliders on it and below it) one rigid body. A dynamic body is moved by
/// the simulation, which writes its pose back to the transform after each step; a kinematic body is
/// moved by game code through its transform (or MovePosition / MoveRotation), is where the transform
/// says at the next step, and pushes dynamic bodies without being pushed. The body's frame is its
/// object's position and rotation; mass is centred there.
class Rigidbody : public Component {
public:
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    /// Off: the body floats. Has no effect on kinematic bodies.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Kilograms; default 1.
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear damping per second: each step keeps (1 - drag × dt) of the velocity. Default 0.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// The same for spin; default 0.05.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    /// Metres per second. A kinematic body reports how fast its transform moved over the last step;
    /// setting it does nothing.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Pushes a dynamic body through its centre; kinematic bodies ignore it.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Places the body at the next step (same as writing the transform's world position).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// True while the simulation has put this resting body to sleep.
    bool IsSleeping() const;
    void WakeUp();

    /// Content fields: isKinematic, useGravity, mass, drag, angularDrag.
    void Fields(FieldVisitor& v) override;

protected:
    bool _isKinematic = false;
    bool _useGravity = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;

private:
    friend class PhysicsBackend;

    void SettingsChanged();

    void OnEnable() final;
    void OnDisable() final;

    int _slot = -1;
    // Kept until the body exists in the simulation (it may be set before the first step).
    Vec3 _velocity = Vec3::Zero;
    Vec3 _angularVelocity = Vec3::Zero;
};

} // namespace Engine
