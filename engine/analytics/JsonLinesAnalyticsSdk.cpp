#include "engine/analytics/JsonLinesAnalyticsSdk.h"

#include "engine/json/JsonValue.h"

namespace Engine {

JsonLinesAnalyticsSdk::JsonLinesAnalyticsSdk(EventsJournal& journal) : journal_(journal) {}

void JsonLinesAnalyticsSdk::ReportEvent(std::string_view name, const Parameters& parameters)
{
    JsonValue params = JsonValue::Object();
    for (const auto& [key, value] : parameters)
        params[key] = std::visit([](const auto& v) { return JsonValue(v); }, value);
    // Formatted now, so the time is when it happened rather than when it was sent.
    std::string line = EventsJournal::EventLine(name, params, std::chrono::system_clock::now());
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(line));
}

void JsonLinesAnalyticsSdk::SendEventsBuffer()
{
    std::vector<std::string> sending;
    {
        std::lock_guard lock(mutex_);
        sending.swap(queued_);
    }
    journal_.Append(sending);
}

} // namespace Engine
