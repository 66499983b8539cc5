#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// Where and how the connectivity probe looks. Tests, benchmarks and CI keep the probe on 127.0.0.1 so
/// nothing run here reaches beyond the machine.
struct NetSettings {
    /// $SPIREL_PROBE_HOST when set and not empty, else the built-in 127.0.0.1.
    static std::string DefaultProbeHost();

    /// Host name or IPv4 address the probe looks up and pings.
    std::string probeHost = DefaultProbeHost();
    /// TCP port the ping connects to where ICMP echo sockets are not allowed.
    std::uint16_t probePort = 80;
    /// Milliseconds allowed for the look-up, and again for the ping; usually 2000.
    int timeoutMs = 2000;
};

} // namespace Engine
