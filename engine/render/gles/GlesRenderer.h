#pragma once

#include "engine/render/IRenderer.h"
#include "engine/render/gles/RenderStats.h"

#include <memory>

namespace Engine {

class GraphicsContext;

/// The GL ES 3.0 back-end. Each frame, into its context: the camera's clear colour, the sky's gradient,
/// every enabled mesh renderer of the loaded scenes lit by RenderSettings' light with ambient and fog and
/// with the projectors' pictures cast on them, the 3D text labels, the live particles, the debug shapes
/// when they are on, then every active canvas. It draws through Camera::Main(), or a view down the
/// track without one. Each frame it sets the canvas screen size to its drawable size, so the UI is hit
/// where it is drawn.
///
/// Add it to the runtime (runtime.AddSubsystem(renderer)) to draw at the frame's render phase, or call
/// Render() yourself. The context must outlive it.
class GlesRenderer final : public IRenderer {
public:
    /// Builds the shaders in `context`; throws std::runtime_error if the driver rejects them.
    explicit GlesRenderer(GraphicsContext& context);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    /// Draws one frame and shows it (a window swaps; offscreen, ReadPixels then has it).
    void Render() override;

    /// What the last Render() did.
    const RenderStats& LastFrame() const { return _stats; }
    std::uint64_t FramesRendered() const { return _frames; }

private:
    struct Passes;

    GraphicsContext& _context;
    std::unique_ptr<Passes> _passes;
    RenderStats _stats;
    std::uint64_t _frames = 0;
};

} // namespace Engine
