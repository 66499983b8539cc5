#pragma once

#include "engine/core/FrameSubsystem.h"

namespace Engine {

/// A rendering back-end: once added to the runtime, its Render() draws the world each frame at the
/// frame's render phase, reading the render lists (RenderList<MeshRenderer> and the others) and
/// RenderSettings::Current().
class IRenderer : public FrameSubsystem {
public:
    /// Draws the 3D scene, then the UI.
    void Render() override = 0;
};

} // namespace Engine
