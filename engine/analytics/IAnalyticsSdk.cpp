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

IAnalyticsSdk& IAnalyticsSdk::Current()
{
    std::unique_ptr<IAnalyticsSdk>& current = CurrentSlot();
    if (!current)
        current = std::make_unique<JsonLinesAnalyticsSdk>(EventsJournal::Shared());
    return *current;
}

void IAnalyticsSdk::SetCurrent(std::unique_ptr<IAnalyticsSdk> sdk) { CurrentSlot() = std::move(sdk); }

} // namespace Engine
