#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Where the renderer draws: a window's back buffer or an offscreen framebuffer, with the GL ES 3.0
/// context that owns it. The renderer only ever talks to the GPU between BeginFrame and EndFrame of
/// its context, on the thread that created it.
class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    /// Drawable size in pixels; a window's follows its resizes.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    /// Makes the context current on this thread (before creating or deleting GPU objects).
    virtual void MakeCurrent() = 0;
    /// Makes the context current and binds its framebuffer with a viewport covering it.
    virtual void BeginFrame() = 0;
    /// Shows the frame: a window swaps its buffers, an offscreen target waits for the drawing to finish.
    virtual void EndFrame() = 0;

    /// The pixels of the frame last drawn, 8-bit RGBA, Width() × Height() × 4 bytes, rows from the
    /// bottom of the picture up, as GL reads them (WritePng turns them upright).
    std::vector<std::uint8_t> ReadPixels();

    /// Version and renderer strings of the context ("OpenGL ES 3.2 Mesa …, llvmpipe …"), for the log.
    std::string Describe();

protected:
    /// Makes the finished picture the framebuffer read from (the drawn one unless it is resolved elsewhere).
    virtual void BindPicture() { BeginFrame(); }
};

} // namespace Engine
