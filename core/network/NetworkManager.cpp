#include "core/network/NetworkManager.h"

#include "core/boot/ServiceInstance.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/net/HostLookup.h"

#include <optional>
#include <string>

namespace Nimbra {
namespace {

// The Ping's own worker gives up a moment after the frame check, so the frame check decides.
constexpr int PingWorkerTimeoutMs = 5000;

std::optional<NetworkManager::Probe>& ProbeOverride()
{
    static std::optional<NetworkManager::Probe> probe;
    return probe;
}

} // namespace

NetworkManager* NetworkManager::Instance() { return ServiceInstance<NetworkManager>::Get(); }

void NetworkManager::SetProbe(std::optional<Probe> probe) { ProbeOverride() = std::move(probe); }

NetworkManager::Probe NetworkManager::CurrentProbe()
{
    // Built afresh each time, so the default follows $SPIREL_PROBE_HOST as it stands now.
    return ProbeOverride().value_or(Probe{});
}

void NetworkManager::Awake()
{
    if (!ServiceInstance<NetworkManager>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred))
        return;
    StartRoutine(CheckCycles());
}

void NetworkManager::SetHasConnection(bool hasConnection)
{
    if (hasConnection == _hasConnection)
        return;
    _hasConnection = hasConnection;
    _onChangeInternetAvailability.Raise(hasConnection);
}

Engine::FrameRoutine NetworkManager::CheckCycles()
{
    // One routine loops over the checks, so two can never overlap. The look-up and the ping live as
    // long as the routine, so their workers serve every check instead of one thread per check.
    Engine::HostLookup lookup;
    std::optional<Engine::Ping> ping;
    for (;;) {
        const Probe probe = CurrentProbe();

        // The look-up runs on a worker: a dead network can keep the resolver busy for seconds.
        std::string address;
        lookup.Start(probe.settings.probeHost, probe.settings.timeoutMs);
        co_await Engine::WaitUntil([&lookup] { return lookup.IsDone(); });
        if (lookup.Succeeded())
            address = lookup.Address();
        else
            Engine::Log::Error("Connectivity check: could not resolve '" + probe.settings.probeHost + "'");

        if (address.empty()) {
            SetHasConnection(false);
        } else {
            if (!ping || ping->TcpPort() != probe.settings.probePort || ping->Method() != probe.method)
                ping.emplace(probe.settings.probePort, probe.method); // a new probe: a ping of its kind
            ping->Start(address, PingWorkerTimeoutMs);
            const double started = Engine::Time::UnscaledTimeSinceStart();
            while (!ping->IsDone() && (Engine::Time::UnscaledTimeSinceStart() - started) * 1000.0 <= PingTimeoutMs)
                co_await Engine::NextFrame();
            // Only an answer counts: a refused, failed or timed-out ping all mean no connection.
            SetHasConnection(ping->Succeeded());
        }

        co_await Engine::RealSeconds(SecondsBetweenChecks);
    }
}

} // namespace Nimbra
