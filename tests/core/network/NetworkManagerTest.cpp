// Every probe here stays on loopback: nothing may leave the machine.
#include "core/network/NetworkManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Nimbra::NetworkManager;

namespace {

// A TCP socket on a free loopback port: listening (answers), bound only (refuses), or listening with
// a full accept queue (a connect hangs).
class LoopbackPort {
public:
    enum class Mode { Answers, Refuses, Hangs };

    explicit LoopbackPort(Mode mode)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        const int backlog = mode == Mode::Hangs ? 0 : 128; // room for every check a test makes
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            (mode != Mode::Refuses && ::listen(_fd, backlog) != 0))
            ADD_FAILURE() << "cannot set up a loopback port";
        _port = ntohs(address.sin_port);
        if (mode == Mode::Hangs)
            FillAcceptQueue();
    }
    ~LoopbackPort()
    {
        for (int fd : _clients)
            ::close(fd);
        ::close(_fd);
    }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    std::uint16_t Port() const { return _port; }

private:
    static sockaddr_in Loopback(std::uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    // With backlog 0 the queue holds one connection; later SYNs are dropped and their connects hang.
    void FillAcceptQueue()
    {
        const sockaddr_in address = Loopback(_port);
        for (int i = 0; i < 2; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            _clients.push_back(fd);
        }
        pollfd first{_clients[0], POLLOUT, 0};
        ASSERT_EQ(::poll(&first, 1, 2000), 1) << "the first connection should fill the queue";
    }

    int _fd = -1;
    std::uint16_t _port = 0;
    std::vector<int> _clients;
};

class NetworkManagerTest : public ::testing::Test {
protected:
    static constexpr float FrameSeconds = 0.1f;

    void TearDown() override { NetworkManager::SetProbe(std::nullopt); }

    // Every check from now on goes by TCP to this loopback port, so the outcome does not hang on
    // whether the machine allows ICMP echo sockets.
    static void Probe(const std::string& host, std::uint16_t port)
    {
        NetworkManager::Probe probe;
        probe.settings.probeHost = host;
        probe.settings.probePort = port;
        probe.method = Engine::PingMethod::TcpConnect;
        NetworkManager::SetProbe(probe);
    }

    NetworkManager& Create()
    {
        NetworkManager& monitor = Engine::SceneObject::Create("NetworkManager").AddComponent<NetworkManager>();
        monitor.OnChangeInternetAvailability().Add([this](bool online) { events.push_back(online); });
        return monitor;
    }

    // Frames of 0.1 s of frame time; each also lets the probe's worker threads run for a millisecond.
    // Gives up after two seconds of wall time so a hang fails instead of stalling.
    bool RunUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            runtime.Tick(FrameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    void RunFor(double frameSeconds)
    {
        const double end = Engine::Time::UnscaledTimeSinceStart() + frameSeconds;
        RunUntil([end] { return Engine::Time::UnscaledTimeSinceStart() >= end; });
    }

    Engine::Runtime runtime;
    std::vector<bool> events;
};

TEST_F(NetworkManagerTest, StartsOfflineAndRaisesOneEventWhenTheFirstPingIsAnswered)
{
    LoopbackPort port(LoopbackPort::Mode::Answers);
    Probe("127.0.0.1", port.Port());
    NetworkManager& monitor = Create();
    EXPECT_EQ(NetworkManager::Instance(), &monitor);
    EXPECT_FALSE(monitor.HasConnection());

    ASSERT_TRUE(RunUntil([&] { return monitor.HasConnection(); }));
    EXPECT_EQ(events, std::vector<bool>{true});

    RunFor(4.0); // several more answered checks repeat the outcome without raising it
    EXPECT_TRUE(monitor.HasConnection());
    EXPECT_EQ(events, std::vector<bool>{true});
}

TEST_F(NetworkManagerTest, GoingOfflineRaisesOneEventAndStayingOfflineRaisesNoMore)
{
    LoopbackPort online(LoopbackPort::Mode::Answers);
    LoopbackPort refused(LoopbackPort::Mode::Refuses);
    const struct {
        const char* name;
        std::string host;
        std::uint16_t port;
        bool logsTheLookUp; ///< only a failed look-up is logged
    } cases[] = {
        {"look-up fails", "no-such-host.invalid", online.Port(), true},
        {"ping refused", "127.0.0.1", refused.Port(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Probe("127.0.0.1", online.Port());
        NetworkManager& monitor = Create();
        ASSERT_TRUE(RunUntil([&] { return monitor.HasConnection(); }));

        Engine::LogCapture log;
        Probe(c.host, c.port);
        ASSERT_TRUE(RunUntil([&] { return !monitor.HasConnection(); }));
        EXPECT_EQ(events, (std::vector<bool>{true, false}));

        RunFor(4.0); // several more failing checks
        EXPECT_FALSE(monitor.HasConnection());
        EXPECT_EQ(events, (std::vector<bool>{true, false}));
        const std::string lookUpError = "Connectivity check: could not resolve '" + c.host + "'";
        int lookUpErrors = 0;
        for (const auto& line : log.Lines())
            lookUpErrors += line == Engine::LogCapture::Line{Engine::Log::Level::Error, lookUpError};
        if (c.logsTheLookUp)
            EXPECT_GE(lookUpErrors, 3); // one per check, every check
        else
            EXPECT_EQ(log.Lines(), std::vector<Engine::LogCapture::Line>{});

        Engine::DestroyImmediate(monitor.GetSceneObject());
    }
}

TEST_F(NetworkManagerTest, PingUnansweredForFiveSecondsCountsAsNoConnection)
{
    LoopbackPort online(LoopbackPort::Mode::Answers);
    LoopbackPort hangs(LoopbackPort::Mode::Hangs);
    Probe("127.0.0.1", online.Port());
    NetworkManager& monitor = Create();
    ASSERT_TRUE(RunUntil([&] { return monitor.HasConnection(); }));

    Probe("127.0.0.1", hangs.Port());
    const double switched = Engine::Time::UnscaledTimeSinceStart();
    ASSERT_TRUE(RunUntil([&] { return !monitor.HasConnection(); }));
    const double waited = Engine::Time::UnscaledTimeSinceStart() - switched;
    // The rest before the next check is at most a second; then the hung ping is waited on for five.
    EXPECT_GT(waited, NetworkManager::PingTimeoutMs / 1000.0);
    EXPECT_LT(waited, NetworkManager::SecondsBetweenChecks + NetworkManager::PingTimeoutMs / 1000.0 + 1.0);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(NetworkManagerTest, SecondMonitorSwitchesItselfOffAndGoes)
{
    Probe("no-such-host.invalid", 1);
    NetworkManager& first = Create();
    Engine::SceneObject& extra = Engine::SceneObject::Create("Extra");
    extra.AddComponent<NetworkManager>();
    EXPECT_EQ(NetworkManager::Instance(), &first);
    EXPECT_FALSE(extra.ActiveSelf());
    Engine::Handle<Engine::SceneObject> handle(&extra);
    runtime.Tick(FrameSeconds);
    EXPECT_FALSE(handle);
    EXPECT_EQ(NetworkManager::Instance(), &first);
}

} // namespace
