#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Where the renderer draws: a window's back buffer or an offscreen framebuffer, with the GL ES 3.0
/// context that owns it. The renderer only ever talks to the GPU between BeginFrame and EndFrame of
/// its context, on the thread that created it.
class GraphicsContext {
public:
    /// Asked for as a sample count: multisampled (GpuSamples) where a GPU draws; single-sampled with
    /// the renderer smoothing the edges itself on a software rasteriser, which shades every sample of
    /// a multisampled pixel and so would pay four times for every fragment.
    static constexpr int AutoSamples = 0;
    static constexpr int GpuSamples = 4;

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

    /// Samples per pixel the frame is drawn with (1 when not multisampled).
    int Samples() const { return _samples; }
    /// Whether the renderer smooths the frame's edges in a pass of its own (EdgeSmoothPass): asked for
    /// AutoSamples, the frame got a single sample.
    bool SmoothsEdges() const { return _smoothsEdges; }

    /// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, SwiftShader).
    static bool IsSoftwareRenderer(std::string_view renderer);
    /// The sample count to make the frame with for an asked one (AutoSamples, or a count: 1 or less is
    /// none), on the context current now.
    static int SamplesFor(int asked);

protected:
    /// What the frame got: `samples` per pixel, and whether it was asked for AutoSamples.
    void SetSampling(int samples, bool askedAuto);

    /// Makes the finished picture the framebuffer read from (the drawn one unless it is resolved elsewhere).
    virtual void BindPicture() { BeginFrame(); }

private:
    int _samples = 1;
    bool _smoothsEdges = false;
};

} // namespace Engine
