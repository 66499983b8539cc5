#pragma once

#include "engine/net/JobWorker.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace Engine {

/// How the ping reaches the host.
enum class PingMethod {
    Automatic,  ///< ICMP echo where the OS allows unprivileged echo sockets, else TCP connect.
    IcmpEcho,   ///< ICMP echo only; fails where echo sockets are refused.
    TcpConnect, ///< Connect to the TCP port; a refused connection counts as a failure.
};

/// One round trip to an IPv4 address on a worker thread, with a done flag and the elapsed time:
/// an unprivileged ICMP echo (no raw sockets, no root), or a TCP connect where the OS refuses those.
/// The worker is started by the first Start and kept for the next ones, so a monitor that pings again
/// and again makes no thread (and no allocation) per ping.
class Ping {
public:
    /// tcpPort is used by TcpConnect and by Automatic when it falls back.
    explicit Ping(std::uint16_t tcpPort = 80, PingMethod method = PingMethod::Automatic);
    /// Stops the worker (within a few milliseconds) and waits for it.
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    /// Sends one echo, or opens one connection, to a dotted IPv4 address such as "127.0.0.1"; fails
    /// without an answer within timeoutMs milliseconds. A ping still running is abandoned first.
    void Start(std::string ipv4Address, int timeoutMs);
    /// Whether the ping finished: answered, refused or timed out. False before Start.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    /// Whether an answer came in time.
    bool Succeeded() const { return IsDone() && elapsedMs_.load(std::memory_order_relaxed) >= 0; }
    /// Whole milliseconds from sending to the answer (0 on loopback); -1 until done, on failure and on
    /// timeout.
    int ElapsedMilliseconds() const { return IsDone() ? elapsedMs_.load(std::memory_order_relaxed) : -1; }
    /// As constructed.
    std::uint16_t TcpPort() const { return tcpPort_; }
    PingMethod Method() const { return method_; }
    /// The method the last ping went by, Automatic resolved to the one it picked.
    PingMethod MethodUsed() const { return used_.load(std::memory_order_relaxed); }

    /// Whether this process's group may open ICMP echo sockets (/proc/sys/net/ipv4/ping_group_range).
    static bool EchoSocketsAllowed();

private:
    void Run(const std::string& address, int timeoutMs);
    /// Abandons the ping under way, if any, and waits until the worker is idle.
    void Stop();

    std::uint16_t tcpPort_;
    PingMethod method_;
    // Written by Start only while the worker is idle, so the worker reads them unlocked.
    std::string address_;
    int timeoutMs_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> elapsedMs_{-1};
    std::atomic<PingMethod> used_{PingMethod::Automatic};
    JobWorker worker_; // last: joined before the rest goes
};

} // namespace Engine
