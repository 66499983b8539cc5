#pragma once

#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Nimbra {

class AnalyticsManager;

/// The app's entry point, the one component of InitScene. At creation it fixes the frame rate, creates
/// the framework services in their order, waits for any service loaders, reports the app launch and
/// switches to the first scene. Only the first one of the process does this; later ones remove
/// themselves.
class Initializer : public Engine::Component {
public:
    /// True once the boot has begun in this process.
    static bool IsInitialized() { return _isInitialized; }
    /// Tests run several boots in one process; the app never calls this.
    static void ResetProcessStateForTests() { _isInitialized = false; }

protected:
    void Awake() override;

private:
    void Initialize();
    Engine::FrameRoutine LoadRoutine();

    static inline bool _isInitialized = false;
    Engine::Handle<AnalyticsManager> _analyticsManager;
};

} // namespace Nimbra
