#pragma once

#include "engine/render/gles/GraphicsContext.h"

#include <memory>
#include <string>

namespace Engine {

/// A GL ES 3.0 context with no window and no display: EGL's surfaceless platform, drawing into a
/// framebuffer object of a fixed size (RGBA 8 bits, 24-bit depth). Screenshots, render tests and the
/// render bench draw here; on a machine without a GPU Mesa's software rasteriser does the work.
class OffscreenContext final : public GraphicsContext {
public:
    /// Null when EGL cannot make such a context, with the reason in `whyNot`. Sizes in pixels, at least 1.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* whyNot = nullptr);
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void MakeCurrent() override;
    void BeginFrame() override;
    void EndFrame() override;

private:
    struct Egl;
    OffscreenContext(int width, int height);

    int _width;
    int _height;
    std::unique_ptr<Egl> _egl;
    unsigned _framebuffer = 0;
    unsigned _colorBuffer = 0;
    unsigned _depthBuffer = 0;
};

} // namespace Engine
