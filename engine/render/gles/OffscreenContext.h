#pragma once

#include "engine/render/gles/GraphicsContext.h"

#include <memory>
#include <string>

namespace Engine {

/// A GL ES 3.0 context with no window and no display: EGL's surfaceless platform, drawing into a
/// framebuffer object of a fixed size (RGBA 8 bits, 24-bit depth), multisampled where the driver can,
/// as a window's back buffer is, and resolved into a plain one when the frame ends. Screenshots, render
/// tests and the render bench draw here; on a machine without a GPU Mesa's software rasteriser does
/// the work.
class OffscreenContext final : public GraphicsContext {
public:
    /// Samples per pixel asked for by default: smooth ring and stair edges, as cheaply as the driver
    /// allows (AutoSamples).
    static constexpr int DefaultSamples = AutoSamples;

    /// Null when EGL cannot make such a context, with the reason in `whyNot`. Sizes in pixels, at least 1.
    /// `samples` above 1 asks for that much multisampling, capped at what the driver offers; 1 draws
    /// single-sampled; AutoSamples chooses by the driver (GraphicsContext).
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* whyNot = nullptr,
                                                    int samples = DefaultSamples);
    ~OffscreenContext() override;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void MakeCurrent() override;
    void BeginFrame() override;
    void EndFrame() override;

protected:
    void BindPicture() override;

private:
    struct Egl;
    OffscreenContext(int width, int height);

    int _width;
    int _height;
    std::unique_ptr<Egl> _egl;
    // Drawn into; with multisampling, resolved into the picture framebuffer at the end of each frame.
    unsigned _framebuffer = 0;
    unsigned _colorBuffer = 0;
    unsigned _depthBuffer = 0;
    unsigned _pictureFramebuffer = 0;
    unsigned _pictureBuffer = 0;
};

} // namespace Engine
