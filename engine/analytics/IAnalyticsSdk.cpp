/*
 * Holds the current analytics SDK in one owning slot, filled with the default on first use, and
 * fills reusable parameter lists in place.
 */
#include "engine/analytics/IAnalyticsSdk.h"

#include "engine/analytics/JsonLinesAnalyticsSdk.h"

namespace Engine {
namespace {

std::unique_ptr<IAnalyticsSdk>& CurrentSlot()
{
    static std::unique_ptr<IAnalyticsSdk> current;
    return current;
}

} // namespace

void IAnalyticsSdk::SetParameter(Parameters& list, std::size_t index, std::string_view key, std::int64_t value)
{
    if (list.size() <= index) {
        // Grows only, never shrinks. Setting index 2 of an empty list leaves entries 0 and 1 with
        // empty keys and integer 0.
        list.resize(index + 1);
    }
    list[index].first.assign(key);
    list[index].second = value;
}

void IAnalyticsSdk::SetParameter(Parameters& list, std::size_t index, std::string_view key, std::string_view value)
{
    if (list.size() <= index) {
        list.resize(index + 1);
    }
    list[index].first.assign(key);
    // Assigning into an existing string reuses its buffer; an entry holding an integer needs a new
    // string.
    if (auto* text = std::get_if<std::string>(&list[index].second)) {
        text->assign(value);
    } else {
        list[index].second = std::string(value);
    }
}

IAnalyticsSdk& IAnalyticsSdk::Current()
{
    std::unique_ptr<IAnalyticsSdk>& current = CurrentSlot();
    if (!current)
        current = std::make_unique<JsonLinesAnalyticsSdk>(EventsJournal::Shared());
    return *current;
}

// Destroys the previous SDK, so references obtained from Current() before this dangle.
void IAnalyticsSdk::SetCurrent(std::unique_ptr<IAnalyticsSdk> sdk) { CurrentSlot() = std::move(sdk); }

} // namespace Engine
