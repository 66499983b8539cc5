#include "engine/net/Ping.h"

#include <emscripten.h>

#include <utility>

namespace Engine {
namespace {

// A page opens no sockets of its own: whether it reaches the network is what the browser says of it.
// Without a browser (the suites under node) there is no network to tell of.
EM_JS(int, BrowserIsOnline, (), {
    return (typeof navigator !== 'undefined' && navigator.onLine) ? 1 : 0;
});

} // namespace

Ping::Ping(std::uint16_t tcpPort, PingMethod method) : tcpPort_(tcpPort), method_(method), worker_([] {}) {}

Ping::~Ping() = default;

void Ping::Stop() {}

// The browser answers at once, so the ping is done inside Start, whatever the address.
void Ping::Start(std::string ipv4Address, int timeoutMs)
{
    address_ = std::move(ipv4Address);
    timeoutMs_ = timeoutMs;
    Run(address_, timeoutMs_);
}

void Ping::Run(const std::string&, int)
{
    used_.store(method_, std::memory_order_relaxed);
    elapsedMs_.store(BrowserIsOnline() ? 0 : -1, std::memory_order_relaxed);
    done_.store(true, std::memory_order_release);
}

bool Ping::EchoSocketsAllowed() { return false; }

} // namespace Engine
