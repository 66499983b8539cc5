#pragma once

namespace Engine {

/// Registers the physics components and settings so content can name them: Engine.Rigidbody,
/// Engine.BoxCollider, Engine.SphereCollider, Engine.CapsuleCollider, Engine.MeshCollider,
/// Engine.ConfigurableJoint and Engine.PhysicsSettings. Calling it again is harmless.
void RegisterPhysicsTypes();

} // namespace Engine
