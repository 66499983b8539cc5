#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void ConfigurableJoint::Changed()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->JointChanged(*this);
    }
}

void ConfigurableJoint::SetConnectedBody(Handle<Rigidbody> body)
{
    _connectedBody = body;
    // A new partner means a new start placement.
    _placementCaptured = false;
    Changed();
}

void ConfigurableJoint::SetAnchor(Vec3 anchor)
{
    _anchor = anchor;
    if (_autoConfigureConnectedAnchor) {
        _placementCaptured = false;
    }
    Changed();
}

void ConfigurableJoint::SetConnectedAnchor(Vec3 anchor)
{
    _connectedAnchor = anchor;
    _autoConfigureConnectedAnchor = false;
    Changed();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    _autoConfigureConnectedAnchor = automatic;
    if (automatic) {
        _placementCaptured = false;
    }
    Changed();
}

void ConfigurableJoint::SetLinearMotion(int axis, JointMotion motion)
{
    _linearMotion[Index(axis)] = motion;
    Changed();
}

void ConfigurableJoint::SetLinearMotion(JointMotion x, JointMotion y, JointMotion z)
{
    _linearMotion[0] = x;
    _linearMotion[1] = y;
    _linearMotion[2] = z;
    Changed();
}

void ConfigurableJoint::SetAngularMotion(int axis, JointMotion motion)
{
    _angularMotion[Index(axis)] = motion;
    Changed();
}

void ConfigurableJoint::SetAngularMotion(JointMotion x, JointMotion y, JointMotion z)
{
    _angularMotion[0] = x;
    _angularMotion[1] = y;
    _angularMotion[2] = z;
    Changed();
}

void ConfigurableJoint::SetLinearLimit(float distance)
{
    _linearLimit = distance;
    Changed();
}

void ConfigurableJoint::SetLinearLimitSpring(float spring, float damper)
{
    _linearLimitSpring = spring;
    _linearLimitDamper = damper;
    Changed();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high)
{
    _lowAngularXLimit = low;
    _highAngularXLimit = high;
    Changed();
}

void ConfigurableJoint::SetAngularYLimit(float limit)
{
    _angularYLimit = limit;
    Changed();
}

void ConfigurableJoint::SetAngularZLimit(float limit)
{
    _angularZLimit = limit;
    Changed();
}

void ConfigurableJoint::OnEnable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->AddJoint(*this);
    }
}

void ConfigurableJoint::OnDisable()
{
    if (PhysicsBackend* backend = PhysicsBackend::Current()) {
        backend->RemoveJoint(*this);
    }
}

} // namespace Engine
