/*
 * Holds a joint's settings and hands changes to the current physics backend. Enabling adds the
 * joint, disabling removes it, and each setter stores its values before calling Changed, so the
 * backend is told once the new state is in place. The setters also decide when the captured start
 * placement no longer holds, by clearing _placementCaptured.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"

SPIREL_ENUM_NAMES(Engine::JointMotion, Locked, Limited, Free)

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
    // Only an automatic connected anchor depends on where this anchor is; one set by hand stays as
    // given, and the captured rest rotation stays with it.
    if (_autoConfigureConnectedAnchor) {
        _placementCaptured = false;
    }
    Changed();
}

void ConfigurableJoint::SetConnectedAnchor(Vec3 anchor)
{
    _connectedAnchor = anchor;
    // Left on, a later capture could replace the anchor given here. _placementCaptured is not
    // touched, so the rotation the angular axes measure from is kept.
    _autoConfigureConnectedAnchor = false;
    Changed();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic)
{
    _autoConfigureConnectedAnchor = automatic;
    // Switching on asks for a fresh placement, even if it was on already; switching off keeps the
    // connected anchor as it stands.
    if (automatic) {
        _placementCaptured = false;
    }
    Changed();
}

void ConfigurableJoint::SetLinearMotion(int axis, JointMotion motion)
{
    // Index clamps the axis, so -1 writes x and 3 writes z instead of reaching outside the array.
    _linearMotion[Index(axis)] = motion;
    Changed();
}

// Sets three axes with one Changed, where three single-axis calls would notify the backend three
// times.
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

// Passes the members themselves rather than going through the setters, so Changed is not called
// here. A connectedAnchor field does not turn the automatic anchor off as SetConnectedAnchor does;
// that flag is a field of its own.
void ConfigurableJoint::Fields(FieldVisitor& v)
{
    v.Field("connectedBody", _connectedBody);
    v.Field("anchor", _anchor);
    v.Field("connectedAnchor", _connectedAnchor);
    v.Field("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    v.Field("xMotion", _linearMotion[0]);
    v.Field("yMotion", _linearMotion[1]);
    v.Field("zMotion", _linearMotion[2]);
    v.Field("angularXMotion", _angularMotion[0]);
    v.Field("angularYMotion", _angularMotion[1]);
    v.Field("angularZMotion", _angularMotion[2]);
    v.Field("linearLimit", _linearLimit);
    v.Field("linearLimitSpring", _linearLimitSpring);
    v.Field("linearLimitDamper", _linearLimitDamper);
    v.Field("lowAngularXLimit", _lowAngularXLimit);
    v.Field("highAngularXLimit", _highAngularXLimit);
    v.Field("angularYLimit", _angularYLimit);
    v.Field("angularZLimit", _angularZLimit);
}

} // namespace Engine
