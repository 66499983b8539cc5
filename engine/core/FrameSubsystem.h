#pragma once

namespace Engine {

/// A platform service that takes part in the frame loop (input, physics, rendering). Each hook runs at
/// its place in the frame; the default does nothing.
class FrameSubsystem {
public:
    virtual ~FrameSubsystem() = default;

    /// Phase 2: read this frame's pointer and touch events.
    virtual void ReadInput() {}
    /// Phase 3, once per fixed step after FixedUpdate and the routines waiting for the step.
    virtual void StepPhysics(float fixedDelta) {}
    /// Phase 3, right after StepPhysics: trigger-enter and collision-enter of that step.
    virtual void DispatchContacts() {}
    /// Phase 8: draw the 3D scene, then the UI.
    virtual void Render() {}
};

} // namespace Engine
