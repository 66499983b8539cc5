#include "engine/core/RegisterEngineTypes.h"

#include "engine/physics/RegisterPhysicsTypes.h"

namespace Engine {

void RegisterEngineTypes()
{
    // Each platform module adds its own registration here as it arrives.
    RegisterPhysicsTypes();
}

} // namespace Engine
