#pragma once

#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/IAnalyticsSdk.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

/// The analytics stand-in: events wait in a queue and a send appends each as one line to the journal,
/// `{"event":"level_start","params":{"level_number":1,"level_count":1},"time":"..."}`, params in the
/// order reported, time when reported. Events still queued when it is destroyed are dropped, as with
/// an SDK killed before its upload.
class JsonLinesAnalyticsSdk final : public IAnalyticsSdk {
public:
    /// journal must outlive the SDK.
    explicit JsonLinesAnalyticsSdk(EventsJournal& journal);

    void ReportEvent(std::string_view name, const Parameters& parameters) override;
    void SendEventsBuffer() override;

private:
    EventsJournal& journal_;
    std::mutex mutex_;
    /// The first queuedCount_ lines wait to be sent; the rest keep their room for the next events.
    std::vector<std::string> queued_;
    std::size_t queuedCount_ = 0;
};

} // namespace Engine
