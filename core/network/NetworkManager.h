#pragma once

#include "engine/core/Event.h"
#include "engine/net/NetSettings.h"
#include "engine/net/Ping.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Component.h"

#include <optional>

namespace Nimbra {

/// Whether the network can be reached. From its creation until it is gone, one check after another
/// looks up the probe host, pings the address found and publishes the outcome; between checks it rests
/// one second of real time. Nothing reaches the network except through the probe settings.
class NetworkManager : public Engine::Component {
public:
    /// Where each check looks and how its ping travels.
    struct Probe {
        /// Host, TCP fallback port and look-up time-out. The host comes from $SPIREL_PROBE_HOST, else
        /// loopback, so tests and CI never leave the machine.
        Engine::NetSettings settings;
        /// ICMP echo where allowed, else TCP connect; tests pin TcpConnect to steer the outcome.
        Engine::PingMethod method = Engine::PingMethod::Automatic;
    };

    /// A ping with no answer after this many milliseconds of real frame time counts as no connection.
    static constexpr double PingTimeoutMs = 4999.0;
    /// Real seconds between the end of one check and the start of the next.
    static constexpr double SecondsBetweenChecks = 1.0;

    /// The live service, or null before the boot.
    static NetworkManager* Instance();

    /// The probe every check uses from the next check on, for every monitor of the process; nullopt
    /// goes back to the default (NetSettings as built, automatic ping).
    static void SetProbe(std::optional<Probe> probe);
    /// The probe the next check will use.
    static Probe CurrentProbe();

    /// The outcome of the last check; false until the first ping is answered.
    bool HasConnection() const { return _hasConnection; }
    /// Raised with the new value each time HasConnection changes, never when a check repeats it.
    Engine::Event<bool>& OnChangeInternetAvailability() { return _onChangeInternetAvailability; }

protected:
    void Awake() override;

private:
    Engine::FrameRoutine CheckCycles();
    void SetHasConnection(bool hasConnection);

    bool _hasConnection = false;
    Engine::Event<bool> _onChangeInternetAvailability;
};

} // namespace Nimbra
