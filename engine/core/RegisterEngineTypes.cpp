#include "engine/core/RegisterEngineTypes.h"

namespace Engine {

void RegisterEngineTypes()
{
    // Each platform module adds its own registration here as it arrives.
}

} // namespace Engine
