/*
 * Owns the current social SDK in a single slot and creates the default when Current() finds it
 * empty. Replacing it destroys the old one, so earlier references become invalid.
 */
#include "engine/analytics/ISocialSdk.h"

#include "engine/analytics/JsonLinesSocialSdk.h"

namespace Engine {
namespace {

std::unique_ptr<ISocialSdk>& CurrentSlot()
{
    static std::unique_ptr<ISocialSdk> current;
    return current;
}

} // namespace

ISocialSdk& ISocialSdk::Current()
{
    std::unique_ptr<ISocialSdk>& current = CurrentSlot();
    if (!current)
        current = std::make_unique<JsonLinesSocialSdk>(EventsJournal::Shared());
    return *current;
}

void ISocialSdk::SetCurrent(std::unique_ptr<ISocialSdk> sdk) { CurrentSlot() = std::move(sdk); }

} // namespace Engine
