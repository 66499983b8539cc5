#include "engine/analytics/JsonLinesAnalyticsSdk.h"

#include "engine/json/JsonValue.h"

#include <span>

namespace Engine {

JsonLinesAnalyticsSdk::JsonLinesAnalyticsSdk(EventsJournal& journal) : journal_(journal) {}

void JsonLinesAnalyticsSdk::ReportEvent(std::string_view name, const Parameters& parameters)
{
    // Formatted now, so the time is when it happened rather than when it was sent.
    const auto now = std::chrono::system_clock::now();
    JsonValue params = JsonValue::Object();
    for (const auto& [key, value] : parameters)
        params[key] = std::visit([](const auto& v) { return JsonValue(v); }, value);
    std::lock_guard lock(mutex_);
    if (queuedCount_ == queued_.size()) {
        queued_.emplace_back();
    }
    // The kept slot is reused; the line itself is the JSON library's rendering.
    queued_[queuedCount_] = EventsJournal::EventLine(name, params, now);
    ++queuedCount_;
}

void JsonLinesAnalyticsSdk::SendEventsBuffer()
{
    // Under the lock throughout: the journal writes the kept lines in place, and a report from
    // another thread waits for it.
    std::lock_guard lock(mutex_);
    journal_.Append(std::span<const std::string>(queued_.data(), queuedCount_));
    queuedCount_ = 0;
}

} // namespace Engine
