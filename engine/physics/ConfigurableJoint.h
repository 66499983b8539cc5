#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Rigidbody;

/// What a joint lets one axis do.
enum class JointMotion {
    Locked,  ///< no movement along (or about) the axis
    Limited, ///< up to the linear limit, or between the angular limits
    Free,
};

/// Ties the Rigidbody on its object to a connected body, or to the world where none is set. Axes are
/// those of this body: linear x, y, z and rotation about them. Each limited linear axis may move
/// ±LinearLimit from the connected anchor along its own axis; with a spring the limit is soft (the
/// spring pulls back once past it), with spring 0 it is hard. Jointed bodies never collide with each
/// other. The joint holds once both bodies are in the simulation; a connected body that is destroyed
/// or disabled suspends it.
class ConfigurableJoint : public Component {
public:
    /// Null handle: fixed to the world.
    Handle<Rigidbody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Handle<Rigidbody> body);

    /// Where the joint sits, in this object's local space (metres, before scale).
    Vec3 Anchor() const { return _anchor; }
    void SetAnchor(Vec3 anchor);
    /// Where the anchor is held, in the connected body's local space, or in world space without one.
    Vec3 ConnectedAnchor() const { return _connectedAnchor; }
    /// Also turns off AutoConfigureConnectedAnchor.
    void SetConnectedAnchor(Vec3 anchor);
    /// On (the default): the connected anchor is taken from where the anchor is when the joint first
    /// holds, so the bodies keep the placement they start in.
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool automatic);

    /// Axis 0, 1, 2 = x, y, z of this body. Default: all Free.
    JointMotion LinearMotion(int axis) const { return _linearMotion[Index(axis)]; }
    void SetLinearMotion(int axis, JointMotion motion);
    void SetLinearMotion(JointMotion x, JointMotion y, JointMotion z);
    JointMotion AngularMotion(int axis) const { return _angularMotion[Index(axis)]; }
    void SetAngularMotion(int axis, JointMotion motion);
    void SetAngularMotion(JointMotion x, JointMotion y, JointMotion z);

    /// Metres a Limited linear axis may move either way; default 0.
    float LinearLimit() const { return _linearLimit; }
    void SetLinearLimit(float distance);
    /// Newtons per metre past the limit; 0 (the default) makes the limit hard. A spring too stiff for a
    /// 0.02 s step to follow is softened to what it can follow (about 150 N/m per kilogram of the lighter
    /// body), which keeps a chain of light rings from shaking itself apart.
    float LinearLimitSpring() const { return _linearLimitSpring; }
    /// Newton-seconds per metre, acting only while past the limit.
    float LinearLimitDamper() const { return _linearLimitDamper; }
    void SetLinearLimitSpring(float spring, float damper);

    /// Degrees a Limited angular axis may turn: x between low and high, y and z ±limit (y below 90).
    float LowAngularXLimit() const { return _lowAngularXLimit; }
    float HighAngularXLimit() const { return _highAngularXLimit; }
    void SetAngularXLimits(float low, float high);
    float AngularYLimit() const { return _angularYLimit; }
    void SetAngularYLimit(float limit);
    float AngularZLimit() const { return _angularZLimit; }
    void SetAngularZLimit(float limit);

    /// Content fields: connectedBody, anchor, connectedAnchor, autoConfigureConnectedAnchor, xMotion,
    /// yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion (Locked, Limited or Free),
    /// linearLimit, linearLimitSpring, linearLimitDamper, lowAngularXLimit, highAngularXLimit,
    /// angularYLimit, angularZLimit.
    void Fields(FieldVisitor& v) override;

protected:
    Handle<Rigidbody> _connectedBody;
    Vec3 _anchor = Vec3::Zero;
    Vec3 _connectedAnchor = Vec3::Zero;
    bool _autoConfigureConnectedAnchor = true;
    JointMotion _linearMotion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointMotion _angularMotion[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float _linearLimit = 0.0f;
    float _linearLimitSpring = 0.0f;
    float _linearLimitDamper = 0.0f;
    float _lowAngularXLimit = 0.0f;
    float _highAngularXLimit = 0.0f;
    float _angularYLimit = 0.0f;
    float _angularZLimit = 0.0f;

private:
    friend class PhysicsBackend;

    static int Index(int axis) { return axis < 0 ? 0 : (axis > 2 ? 2 : axis); }
    void OnEnable() final;
    void OnDisable() final;
    void Changed();

    int _slot = -1;
    // The placement the joint first held in: the connected anchor (when automatic) and the rotation of
    // this body relative to the connected one, which the angular axes measure from.
    bool _placementCaptured = false;
    Quat _restRotation = Quat::Identity;
};

} // namespace Engine
