#include "engine/net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

namespace Engine {
namespace {

// RFC 6761 reserves .invalid and asks resolvers to answer it negatively themselves; glibc would
// still send the query to the configured DNS server, which may be off the machine.
bool IsReservedInvalid(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name == "invalid" || name.ends_with(".invalid");
}

} // namespace

HostLookup::HostLookup() : HostLookup(&HostLookup::ResolveIPv4) {}

HostLookup::HostLookup(Resolver resolver) : resolver_(std::move(resolver)), worker_([this] { Work(); }) {}

HostLookup::~HostLookup() = default;

void HostLookup::Start(std::string host, int timeoutMs)
{
    worker_.WaitIdle();
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        done_ = false;
        succeeded_ = false;
        address_.clear();
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    host_ = std::move(host);
    // Should the worker not start, the look-up fails at its deadline and the next Start may retry.
    worker_.Post();
}

void HostLookup::Work()
{
    std::optional<std::string> address = resolver_(host_);
    std::lock_guard lock(mutex_);
    SettleLocked();
    // Timed out already: a late answer must not flip a reported failure.
    if (!done_) {
        done_ = true;
        succeeded_ = address.has_value();
        if (address)
            address_ = *address;
    }
}

void HostLookup::SettleLocked() const
{
    if (started_ && !done_ && std::chrono::steady_clock::now() >= deadline_)
        done_ = true;
}

bool HostLookup::IsDone() const
{
    std::lock_guard lock(mutex_);
    SettleLocked();
    return done_;
}

bool HostLookup::Succeeded() const
{
    std::lock_guard lock(mutex_);
    SettleLocked();
    return done_ && succeeded_;
}

std::string HostLookup::Address() const
{
    std::lock_guard lock(mutex_);
    SettleLocked();
    return done_ && succeeded_ ? address_ : std::string();
}

std::optional<std::string> HostLookup::ResolveIPv4(const std::string& host)
{
    if (host.empty() || IsReservedInvalid(host))
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET; // the ping speaks IPv4
    hints.ai_socktype = SOCK_STREAM; // one entry per address rather than one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool converted = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return converted ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace Engine
