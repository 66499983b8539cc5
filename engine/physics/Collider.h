#pragma once

#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody;

/// The kinds of collision shape; each has its own collider component.
enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// Base of the collider components. A collider joins the physics world while it is enabled and its
/// object is active; disabling it ends every contact it had (turning it back on while still touching
/// raises a new enter). A collider with a Rigidbody on its object or an ancestor belongs to that body
/// and moves with it; without one it is static. Its physics layer is its object's layer.
class Collider : public Component {
public:
    ColliderShape Shape() const { return _shape; }

    /// A trigger reports overlaps (OnTriggerEnter) and never pushes anything. Switchable at run time;
    /// the switch counts as a fresh start of every overlap it has.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// Content fields: isTrigger (and those of each collider type).
    void Fields(FieldVisitor& v) override;

protected:
    explicit Collider(ColliderShape shape) : _shape(shape) {}

    /// Derived setters call this so the physics world rebuilds the shape before the next step or query.
    void ShapeChanged();

    bool _isTrigger = false;

private:
    friend class PhysicsBackend;

    void OnEnable() final;
    void OnDisable() final;

    ColliderShape _shape;
    int _slot = -1;
};

} // namespace Engine
