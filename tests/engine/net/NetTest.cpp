// Every probe here stays on loopback: nothing may leave the machine.
#include "engine/net/HostLookup.h"
#include "engine/net/NetSettings.h"
#include "engine/net/Ping.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Polls like the game loop would, giving up after a generous bound so a hang fails instead of stalling.
template <typename Probe>
bool WaitUntilDone(const Probe& probe)
{
    // Each round sleeps at least 1 ms, so the bound is ten seconds or more, comfortably above the
    // 5000 ms timeouts the tests pass in.
    for (int i = 0; i < 10000 && !probe.IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asks once more, because the loop also ends when the bound is used up.
    return probe.IsDone();
}

// A TCP socket bound to a free loopback port; it listens only when asked to.
class LoopbackPort {
public:
    // An empty backlog leaves the socket bound but not listening. It is optional rather than a
    // plain int because 0 is a meaningful backlog, used to get a queue that fills at once.
    explicit LoopbackPort(std::optional<int> backlog)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which lets the kernel pick a free one; getsockname then writes the
        // chosen port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The calls short-circuit, so a failed bind skips the rest. ADD_FAILURE is used because
        // the fatal ASSERT macros return a value-less result and cannot be used in a constructor.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            (backlog && ::listen(fd_, *backlog) != 0))
            ADD_FAILURE() << "cannot set up a loopback port";
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackPort()
    {
        for (int fd : clients_)
            ::close(fd);
        ::close(fd_);
    }

    std::uint16_t Port() const { return port_; }

    // Fills the accept queue of a listener with backlog 0, so that further SYNs are dropped and a
    // connect hangs until its caller gives up.
    void FillAcceptQueue()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port_);
        // Two connects are made because Linux lets a backlog of 0 hold one finished connection.
        // Nothing here accepts, so that one keeps its place.
        for (int i = 0; i < 2; ++i) {
            // Non-blocking, or the connect that finds the queue full would stall the test itself.
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // The descriptors stay open until the destructor, which keeps the queue occupied for
            // the whole test.
            clients_.push_back(fd);
        }
        // A socket turns writable once its connect has completed, so this waits up to two seconds
        // for the queue to be filled before a probe is pointed at it.
        pollfd first{clients_[0], POLLOUT, 0};
        ASSERT_EQ(::poll(&first, 1, 2000), 1) << "the first connection should fill the queue";
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> clients_;
};

TEST(NetSettings, ProbeHostComesFromTheEnvironmentElseLoopback)
{
    const char* saved = std::getenv("SPIREL_PROBE_HOST");
    // Copied into a string before the loop, since setenv and unsetenv may invalidate the pointer
    // that getenv returned.
    const std::optional<std::string> original = saved ? std::optional<std::string>(saved) : std::nullopt;
    const struct {
        const char* environment;
        const char* expected;
    } cases[] = {{nullptr, "127.0.0.1"}, {"", "127.0.0.1"}, {"127.0.0.2", "127.0.0.2"}};
    for (const auto& c : cases) {
        // Null removes the variable, while an empty string sets it to nothing; both must lead to
        // the loopback default.
        if (c.environment)
            ::setenv("SPIREL_PROBE_HOST", c.environment, 1);
        else
            ::unsetenv("SPIREL_PROBE_HOST");
        // A new NetSettings is built after each change, so the value seen is the one just set.
        EXPECT_EQ(NetSettings{}.probeHost, c.expected);
    }
    // Puts the process environment back for later tests. The check in the loop is non-fatal, so
    // this is reached even when a case fails.
    if (original)
        ::setenv("SPIREL_PROBE_HOST", original->c_str(), 1);
    else
        ::unsetenv("SPIREL_PROBE_HOST");
}

TEST(HostLookup, LoopbackResolvesAndReservedInvalidNamesDoNot)
{
    const struct {
        const char* host;
        const char* address; ///< Empty when the look-up must fail.
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"no-such-host.invalid", ""},
        {"No-Such-Host.INVALID.", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        HostLookup lookup;
        EXPECT_FALSE(lookup.IsDone());
        lookup.Start(c.host, 5000);
        ASSERT_TRUE(WaitUntilDone(lookup));
        // An empty expected address stands for failure, and the next line then also requires
        // Address() to be empty.
        EXPECT_EQ(lookup.Succeeded(), *c.address != '\0');
        EXPECT_EQ(lookup.Address(), c.address);
    }
}

TEST(HostLookup, HungResolverCountsAsFailedAtTheTimeoutAndALateAnswerIsIgnored)
{
    // These three are declared before the look-up so that they are destroyed after it; the
    // resolver uses them by reference from another thread.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    HostLookup lookup([&](const std::string&) -> std::optional<std::string> {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return "127.0.0.9";
    });
    // The resolver is still blocked on the condition when the 20 ms run out, so completion here
    // can come from the timeout alone.
    lookup.Start("hung.test", 20);
    ASSERT_TRUE(WaitUntilDone(lookup));
    EXPECT_FALSE(lookup.Succeeded());
    {
        // The flag changes under the mutex, so the resolver cannot miss the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    lookup.Start("hung.test", 5000); // waits for the hung worker, then answers at once
    ASSERT_TRUE(WaitUntilDone(lookup));
    EXPECT_TRUE(lookup.Succeeded());
    EXPECT_EQ(lookup.Address(), "127.0.0.9");
}

TEST(HostLookup, EveryStartRunsOnTheOneWorkerAndAnswersAfresh)
{
    std::vector<std::thread::id> workers; // read only once each look-up is done
    // The host name is the index into this list: "1" gives '1' - '0' = 1, the empty answer.
    // Placing the failure between two successes shows that no result carries over.
    const std::vector<std::optional<std::string>> answers = {"127.0.0.2", std::nullopt, "127.0.0.3"};
    HostLookup lookup([&](const std::string& host) -> std::optional<std::string> {
        workers.push_back(std::this_thread::get_id());
        return answers[static_cast<std::size_t>(host[0] - '0')];
    });
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        lookup.Start(std::to_string(i), 5000);
        ASSERT_TRUE(WaitUntilDone(lookup));
        EXPECT_EQ(lookup.Succeeded(), answers[i].has_value());
        EXPECT_EQ(lookup.Address(), answers[i].value_or(""));
    }
    ASSERT_EQ(workers.size(), answers.size());
    EXPECT_NE(workers[0], std::this_thread::get_id());
    EXPECT_EQ(workers[1], workers[0]);
    EXPECT_EQ(workers[2], workers[0]);
}

TEST(Ping, LoopbackAnswersWithAnElapsedTime)
{
    // Nothing calls accept. The kernel completes handshakes for a listening socket by itself, and
    // a backlog of 8 leaves room for the connects made here.
    const LoopbackPort listener(8);
    for (const PingMethod method : {PingMethod::Automatic, PingMethod::TcpConnect}) {
        SCOPED_TRACE(static_cast<int>(method));
        Ping ping(listener.Port(), method);
        EXPECT_EQ(ping.ElapsedMilliseconds(), -1);
        ping.Start("127.0.0.1", 5000);
        ASSERT_TRUE(WaitUntilDone(ping));
        EXPECT_TRUE(ping.Succeeded());
        // Zero is allowed because a loopback answer can take less than a millisecond; -1 is kept
        // for no result.
        EXPECT_GE(ping.ElapsedMilliseconds(), 0);
    }
}

TEST(Ping, AutomaticFallsBackToTcpOnlyWhereEchoSocketsAreRefused)
{
    const LoopbackPort listener(8);
    Ping ping(listener.Port(), PingMethod::Automatic);
    ping.Start("127.0.0.1", 5000);
    ASSERT_TRUE(WaitUntilDone(ping));
    // Whether echo sockets are permitted depends on the machine, so the expectation asks the same
    // question instead of fixing one method.
    EXPECT_EQ(ping.MethodUsed(), Ping::EchoSocketsAllowed() ? PingMethod::IcmpEcho : PingMethod::TcpConnect);

    Ping echoOnly(listener.Port(), PingMethod::IcmpEcho);
    echoOnly.Start("127.0.0.1", 5000);
    ASSERT_TRUE(WaitUntilDone(echoOnly));
    // With IcmpEcho requested there is no fallback, so a refused socket means failure even though
    // the TCP port is listening.
    EXPECT_EQ(echoOnly.Succeeded(), Ping::EchoSocketsAllowed());
}

TEST(Ping, AStartAbandonsTheHangingPingAndEachStartAnswersAfresh)
{
    const LoopbackPort listener(8);
    LoopbackPort full(0);
    full.FillAcceptQueue();
    Ping hanging(full.Port(), PingMethod::TcpConnect);
    // The 60 second timeout is far longer than WaitUntilDone is meant to wait, so finishing in
    // time shows that the second Start ended the first ping.
    hanging.Start("127.0.0.1", 60000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(hanging.IsDone());
    hanging.Start("not an address", 5000); // the hanging connect is given up within a slice
    ASSERT_TRUE(WaitUntilDone(hanging));
    EXPECT_FALSE(hanging.Succeeded());

    Ping ping(listener.Port(), PingMethod::TcpConnect);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ping.Start("127.0.0.1", 5000);
        ASSERT_TRUE(WaitUntilDone(ping));
        EXPECT_TRUE(ping.Succeeded());
        EXPECT_GE(ping.ElapsedMilliseconds(), 0);
    }
}

TEST(Ping, RefusedUnansweredOrMalformedTargetsFail)
{
    LoopbackPort closed(std::nullopt); // bound but not listening: the connect is refused
    LoopbackPort full(0);
    full.FillAcceptQueue(); // SYNs go unanswered: only the timeout ends the connect
    const struct {
        const char* name;
        const char* address;
        std::uint16_t port;
        int timeoutMs;
    } cases[] = {
        {"refused", "127.0.0.1", closed.Port(), 5000},
        {"timeout", "127.0.0.1", full.Port(), 50},
        {"not an address", "localhost", closed.Port(), 5000},
    };
    // The refused and malformed rows have a long timeout because they should fail without using
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ping ping(c.port, PingMethod::TcpConnect);
        ping.Start(c.address, c.timeoutMs);
        ASSERT_TRUE(WaitUntilDone(ping));
        EXPECT_FALSE(ping.Succeeded());
        EXPECT_EQ(ping.ElapsedMilliseconds(), -1);
    }
}

} // namespace
} // namespace Engine
