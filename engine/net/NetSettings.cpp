#include "engine/net/NetSettings.h"

#include <cstdlib>

namespace Engine {

std::string NetSettings::DefaultProbeHost()
{
    // Loopback until the public probe host for players is chosen; a real host would make every
    // test and CI run reach outside the machine.
    const char* fromEnvironment = std::getenv("SPIREL_PROBE_HOST");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "127.0.0.1";
}

} // namespace Engine
