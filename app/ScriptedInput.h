#pragma once

#include "app/Options.h"
#include "app/autopilot/Autopilot.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/math/Vec2.h"

#include <memory>

namespace App {

/// The screen a run without a window lays its UI out on, pixels: the window's default portrait size.
inline constexpr Engine::Vec2 HeadlessScreenSize{540.0f, 960.0f};

/// The primary pointer of a run without a person at the mouse: the scripted back-end, driven by the
/// autopilot when the options ask for it, else idle (or scripted by a test through Backend()).
class ScriptedInput {
public:
    explicit ScriptedInput(const Options& options);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    /// Add this to the runtime.
    Engine::PointerInput& Pointer() { return _pointer; }
    Engine::ScriptedPointerBackend& Backend() { return _backend; }
    /// Null unless the options asked for autoplay.
    Autopilot* GetAutopilot() const { return _autopilot.get(); }
    /// The finger leaves the screen for good: nothing touches it from the next frame on.
    void Lift();

private:
    Engine::ScriptedPointerBackend _backend;
    Engine::PointerInput _pointer;
    std::unique_ptr<Autopilot> _autopilot;
};

} // namespace App
