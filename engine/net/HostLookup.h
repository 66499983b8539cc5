#pragma once

#include "engine/net/JobWorker.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine {

/// Resolves a host name to an IPv4 address on a worker thread, so the game never waits on DNS.
/// Poll IsDone from the game thread. The worker is started by the first Start and kept for the next
/// ones, so a monitor that looks up again and again makes no thread (and no allocation) per look-up.
class HostLookup {
public:
    /// Blocking name-to-address step; nullopt when the name does not resolve.
    using Resolver = std::function<std::optional<std::string>(const std::string& host)>;

    /// Uses ResolveIPv4.
    HostLookup();
    /// Uses resolver instead, so tests can stand in for a slow or hung DNS.
    explicit HostLookup(Resolver resolver);
    /// Waits for the worker: if the resolver hangs, that is until the system resolver gives up.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    /// Begins resolving host; a look-up still running is waited for first. The look-up counts as
    /// failed once timeoutMs milliseconds pass without an answer, even if one arrives later.
    void Start(std::string host, int timeoutMs = 5000);
    /// Whether the answer is in, or the time is up. False before Start.
    bool IsDone() const;
    /// Whether the host resolved in time.
    bool Succeeded() const;
    /// Dotted IPv4 address, such as "127.0.0.1"; empty unless Succeeded.
    std::string Address() const;

    /// The system resolver (hosts file, then DNS), first IPv4 address. Names under the reserved
    /// .invalid domain fail at once without asking DNS.
    static std::optional<std::string> ResolveIPv4(const std::string& host);

private:
    void Work();
    void SettleLocked() const;

    Resolver resolver_;
    mutable std::mutex mutex_;
    // Written by Start only while the worker is idle, so the worker reads it unlocked.
    std::string host_;
    mutable bool done_ = false;
    bool succeeded_ = false;
    bool started_ = false;
    std::string address_;
    std::chrono::steady_clock::time_point deadline_;
    JobWorker worker_; // last: joined before the rest goes
};

} // namespace Engine
