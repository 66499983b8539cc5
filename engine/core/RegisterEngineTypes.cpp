#include "engine/core/RegisterEngineTypes.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUITypes.h"

namespace Engine {

void RegisterEngineTypes()
{
    // Each platform module adds its own registration here as it arrives.
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUITypes();
}

} // namespace Engine
