/*
 * Measures one round trip to an IPv4 address on a JobWorker thread, by ICMP echo or TCP connect.
 * Start abandons any running ping, clears the results, stores the inputs and posts Run, which
 * publishes the elapsed time and then the done flag. Both methods wait through WaitFor, which
 * gives up at the deadline or once Stop raises stopping_.
 */
#include "engine/net/Ping.h"

#include "engine/log/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices this long so a destructor or a new Start stops the worker promptly.
constexpr int SliceMs = 10;

// NotAllowed is kept apart from Failed because only a refused echo socket lets Automatic fall back
// to TCP; a host that stays silent gets no second attempt.
enum class Outcome { Answered, Failed, NotAllowed };

// Owns a descriptor and closes it on every return path, skipping the negative value of a failed
// socket call. A copy would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The poll events seen, or 0 when the deadline passed or a stop was asked for.
short WaitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& stopping)
{
    while (!stopping.load(std::memory_order_relaxed)) {
        // Rounded up, so 0.4 ms left becomes a 1 ms poll instead of an early timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd entry{fd, events, 0};
        // With 25 ms left, the polls last about 10, 10 and 5 ms, and stopping is checked before
        // each.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, SliceMs)));
        if (ready > 0)
            return entry.revents;
        if (ready < 0 && errno != EINTR)
            return POLLERR;
    }
    return 0;
}

Outcome IcmpEcho(sockaddr_in to, Clock::time_point deadline, const std::atomic<bool>& stopping)
{
    // A datagram echo socket: the kernel fills in the identifier and checksum, and needs no privilege
    // beyond the group range the system allows.
    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.Fd() < 0) {
        const bool refused = errno == EACCES || errno == EPERM || errno == EPROTONOSUPPORT || errno == EAFNOSUPPORT ||
                             errno == ESOCKTNOSUPPORT;
        return refused ? Outcome::NotAllowed : Outcome::Failed;
    }
    // Shared by all pings in the process, so successive echoes carry different numbers; it wraps
    // from 65535 to 0.
    static std::atomic<std::uint16_t> nextSequence{1};
    const std::uint16_t sequence = nextSequence.fetch_add(1, std::memory_order_relaxed);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.sequence = htons(sequence);
    unsigned char packet[sizeof header + 16] = {};
    std::memcpy(packet, &header, sizeof header);
    std::memcpy(packet + sizeof header, "connectivity\0\0\0", 16);
    if (::sendto(socket.Fd(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
        return Outcome::Failed;

    for (;;) {
        const short events = WaitFor(socket.Fd(), POLLIN, deadline, stopping);
        if (events == 0)
            return Outcome::Failed;
        unsigned char reply[512];
        // The socket itself is blocking, so without MSG_DONTWAIT a wake-up with nothing to read
        // could hang here past the deadline.
        const ssize_t length = ::recv(socket.Fd(), reply, sizeof reply, MSG_DONTWAIT);
        if (length < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return Outcome::Failed; // unreachable and the like
        }
        if (static_cast<std::size_t>(length) < sizeof header)
            continue;
        icmphdr answer{};
        std::memcpy(&answer, reply, sizeof answer);
        // Stale replies to an earlier probe on the same identifier are skipped.
        if (answer.type == ICMP_ECHOREPLY && ntohs(answer.un.echo.sequence) == sequence)
            return Outcome::Answered;
    }
}

Outcome TcpConnect(sockaddr_in to, std::uint16_t port, Clock::time_point deadline, const std::atomic<bool>& stopping)
{
    to.sin_port = htons(port);
    const Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Fd() < 0)
        return Outcome::Failed;
    // On a non-blocking socket this normally returns EINPROGRESS, and the handshake completes
    // during WaitFor.
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
        return Outcome::Answered;
    if (errno != EINPROGRESS)
        return Outcome::Failed;
    if (WaitFor(socket.Fd(), POLLOUT, deadline, stopping) == 0)
        return Outcome::Failed;
    // Writable only means the attempt has ended; SO_ERROR tells how: 0 when connected,
    // ECONNREFUSED when the port is closed.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return Outcome::Failed;
    return error == 0 ? Outcome::Answered : Outcome::Failed;
}

std::string PingGroupRange()
{
    std::ifstream file("/proc/sys/net/ipv4/ping_group_range");
    std::string low, high;
    return file >> low >> high ? low + " " + high : std::string("unreadable");
}

} // namespace

Ping::Ping(std::uint16_t tcpPort, PingMethod method)
    : tcpPort_(tcpPort), method_(method), worker_([this] { Run(address_, timeoutMs_); })
{
}

Ping::~Ping() { Stop(); }

void Ping::Stop()
{
    if (!worker_.Busy())
        return;
    stopping_.store(true, std::memory_order_relaxed);
    worker_.WaitIdle();
    // Lowered only once the worker is idle: earlier, the running ping could miss it; left raised,
    // the next ping would fail at its first wait.
    stopping_.store(false, std::memory_order_relaxed);
}

void Ping::Start(std::string ipv4Address, int timeoutMs)
{
    Stop();
    // Reset after Stop, because an abandoned Run still stores its failure and raises done_ on its
    // way out.
    done_.store(false, std::memory_order_relaxed);
    elapsedMs_.store(-1, std::memory_order_relaxed);
    address_ = std::move(ipv4Address);
    timeoutMs_ = timeoutMs;
    worker_.Post();
}

void Ping::Run(const std::string& address, int timeoutMs)
{
    // One deadline covers both methods, so falling back to TCP does not extend the timeout.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    Outcome outcome = Outcome::Failed;
    Clock::time_point sent = Clock::now();
    // Accepts dotted addresses only; a host name leaves the outcome at Failed and the ping ends at
    // once.
    if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) == 1) {
        if (method_ != PingMethod::TcpConnect) {
            used_.store(PingMethod::IcmpEcho, std::memory_order_relaxed);
            sent = Clock::now();
            outcome = IcmpEcho(to, deadline, stopping_);
        }
        if (method_ == PingMethod::TcpConnect || (method_ == PingMethod::Automatic && outcome == Outcome::NotAllowed)) {
            if (method_ == PingMethod::Automatic) {
                static std::atomic<bool> told{false};
                // exchange returns the old value, so one ping per process logs this, even with
                // several Ping objects.
                if (!told.exchange(true))
                    Log::Info("ICMP echo sockets are not allowed here (ping_group_range " + PingGroupRange() +
                              "); the connectivity probe connects to TCP port " + std::to_string(tcpPort_) + " instead");
            }
            used_.store(PingMethod::TcpConnect, std::memory_order_relaxed);
            // Timed afresh, so the refused echo attempt does not count towards the TCP round trip.
            sent = Clock::now();
            outcome = TcpConnect(to, tcpPort_, deadline, stopping_);
        }
    }
    // Truncated to whole milliseconds: 0.7 ms gives 0, which Succeeded still counts as an answer.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
    elapsedMs_.store(outcome == Outcome::Answered ? static_cast<int>(elapsed) : -1, std::memory_order_relaxed);
    // Must come last: the release pairs with the acquire in IsDone, so a thread that sees true
    // also sees this ping's elapsedMs_.
    done_.store(true, std::memory_order_release);
}

bool Ping::EchoSocketsAllowed()
{
    std::ifstream file("/proc/sys/net/ipv4/ping_group_range");
    long long low = 0, high = -1;
    if (!(file >> low >> high))
        return false;
    // A size of 0 makes getgroups return just the count; the second call fills the list, and an
    // error counts as no groups.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(0, ::getgroups(0, nullptr))));
    groups.resize(static_cast<std::size_t>(std::max(0, ::getgroups(static_cast<int>(groups.size()), groups.data()))));
    groups.push_back(::getegid());
    // A range whose low end exceeds its high end, such as "1 0", matches no group.
    return std::any_of(groups.begin(), groups.end(), [&](gid_t group) { return group >= low && group <= high; });
}

} // namespace Engine
