#pragma once

#include <functional>
#include <memory>

namespace Engine {

/// What the framework talks to the social network's SDK through; a vendor SDK can take the stand-in's
/// place.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    /// Starts the SDK. onInitComplete runs once it is ready; onHideGame runs when the SDK's own overlay
    /// covers the game (false) or uncovers it (true), so the game can pause. Either may be empty.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    /// Records that the app came to the foreground; only after Init.
    virtual void ActivateApp() = 0;

    /// The SDK the framework uses. Until SetCurrent, a JsonLinesSocialSdk on EventsJournal::Shared().
    static ISocialSdk& Current();
    /// Replaces the current SDK (at boot); null restores the default stand-in.
    static void SetCurrent(std::unique_ptr<ISocialSdk> sdk);
};

} // namespace Engine
