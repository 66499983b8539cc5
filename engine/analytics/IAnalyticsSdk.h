#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// What the framework reports analytics through; a vendor SDK can take the stand-in's place.
class IAnalyticsSdk {
public:
    using Value = std::variant<std::int64_t, std::string>;
    /// Kept in the order given: {{"level_number", 1}, {"level_count", 12}}.
    using Parameters = std::vector<std::pair<std::string, Value>>;

    virtual ~IAnalyticsSdk() = default;

    /// Queues an event ("level_start"); nothing is sent until SendEventsBuffer.
    virtual void ReportEvent(std::string_view name, const Parameters& parameters) = 0;
    /// Sends every queued event, oldest first.
    virtual void SendEventsBuffer() = 0;

    /// Sets entry `index` of a list the reporter keeps, growing it as needed; the entry's key and text
    /// keep their room, so a list filled this way event after event reports without allocating.
    static void SetParameter(Parameters& list, std::size_t index, std::string_view key, std::int64_t value);
    static void SetParameter(Parameters& list, std::size_t index, std::string_view key, std::string_view value);

    /// The SDK the framework uses. Until SetCurrent, a JsonLinesAnalyticsSdk on EventsJournal::Shared().
    static IAnalyticsSdk& Current();
    /// Replaces the current SDK (at boot, before anything reports); null restores the default stand-in.
    static void SetCurrent(std::unique_ptr<IAnalyticsSdk> sdk);
};

} // namespace Engine
