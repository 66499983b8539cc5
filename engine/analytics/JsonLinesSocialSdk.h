#pragma once

#include "engine/analytics/EventsJournal.h"
#include "engine/analytics/ISocialSdk.h"

#include <atomic>

namespace Engine {

/// The social stand-in: Init completes at once (calling onInitComplete before it returns) and
/// ActivateApp appends `{"event":"activate_app","time":"..."}` to the journal. It has no overlay, so
/// onHideGame is never called. ActivateApp before Init is refused with a warning, as a real SDK would,
/// so the boot order gets caught here rather than on a phone.
class JsonLinesSocialSdk final : public ISocialSdk {
public:
    /// journal must outlive the SDK.
    explicit JsonLinesSocialSdk(EventsJournal& journal);

    bool IsInitialized() const override;
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) override;
    void ActivateApp() override;

private:
    EventsJournal& journal_;
    std::atomic<bool> initialized_{false};
};

} // namespace Engine
