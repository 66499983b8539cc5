#pragma once

#include "engine/render/gles/GlesProgram.h"

namespace Engine {

/// Anti-aliasing where multisampling would cost too much: the scene is drawn into a texture of this
/// pass, then copied to the frame with the pixels along its edges blended along the edge (an edge
/// search over the luma of each pixel's neighbours). Flat areas come through unchanged. A software
/// rasteriser shades every sample of a multisampled pixel, so there this costs one extra full-screen
/// pass instead of four times every fragment.
class EdgeSmoothPass {
public:
    EdgeSmoothPass();
    ~EdgeSmoothPass();
    EdgeSmoothPass(const EdgeSmoothPass&) = delete;
    EdgeSmoothPass& operator=(const EdgeSmoothPass&) = delete;

    /// Binds the pass's own framebuffer (colour and depth, `width` × `height`, remade when the size
    /// changes) for the scene to be drawn into.
    void Begin(int width, int height);
    /// Draws the smoothed scene over the whole framebuffer bound now (the frame's own). Not counted as
    /// a draw call of the frame: it draws nothing of the scene's.
    void Draw();

private:
    void Allocate(int width, int height);
    void Free();

    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLint _texel = -1;
    GLuint _framebuffer = 0;
    GLuint _colorTexture = 0;
    GLuint _depthBuffer = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace Engine
