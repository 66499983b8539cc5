/*
 * Gates the journal behind a flag that Init sets: until then ActivateApp logs a warning and writes
 * nothing.
 */
#include "engine/analytics/JsonLinesSocialSdk.h"

#include "engine/log/Log.h"

namespace Engine {

JsonLinesSocialSdk::JsonLinesSocialSdk(EventsJournal& journal) : journal_(journal) {}

bool JsonLinesSocialSdk::IsInitialized() const { return initialized_.load(); }

void JsonLinesSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/)
{
    // Set before the callback runs, so an onInitComplete that calls ActivateApp straight away gets
    // its line written.
    initialized_.store(true);
    if (onInitComplete)
        onInitComplete();
}

void JsonLinesSocialSdk::ActivateApp()
{
    if (!IsInitialized()) {
        Log::Warning("Social SDK: ActivateApp called before Init; ignored");
        return;
    }
    journal_.Append({EventsJournal::EventLine("activate_app", JsonValue(), std::chrono::system_clock::now())});
}

} // namespace Engine
