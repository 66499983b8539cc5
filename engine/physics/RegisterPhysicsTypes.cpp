/*
 * Ties the physics component classes and the settings class to the string names that content uses
 * for them.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

void RegisterPhysicsTypes()
{
    ComponentRegistry::Register<Rigidbody>("Engine.Rigidbody");
    ComponentRegistry::Register<BoxCollider>("Engine.BoxCollider");
    ComponentRegistry::Register<SphereCollider>("Engine.SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("Engine.CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("Engine.MeshCollider");
    ComponentRegistry::Register<ConfigurableJoint>("Engine.ConfigurableJoint");
    // Goes into the registry that PhysicsSettings::ApplyFromContent asks for a name. While that
    // name is empty it returns without loading, so a PhysicsWorld constructed before this call
    // does not pick up the content settings.
    SettingsRegistry::Register<PhysicsSettings>("Engine.PhysicsSettings");
}

} // namespace Engine
