#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Game {

/// Starts the social-network SDK and reports the app's activation to it. Placed in the game scene;
/// the first one lives for the rest of the run, and later copies drop their component without
/// calling the SDK again.
class FBInitializer : public Engine::Component {
public:
    static constexpr const char* InitFailedText = "Failed to Initialize the Facebook SDK";
    static constexpr const char* InitSucceededText = "Success to Initialize the Facebook SDK";

    static FBInitializer* Instance() { return _instance.Get(); }

    /// The SDK's overlay covers the game (false) or uncovers it (true): the game stands still meanwhile.
    static void OnHideApp(bool isGameShown);

protected:
    void Awake() override;

private:
    static void ActivateOrInit();
    static void OnInitComplete();

    static inline Engine::Handle<FBInitializer> _instance;
};

} // namespace Game
