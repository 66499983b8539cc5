#pragma once

#include "engine/render/gles/GlesProgram.h"

namespace Engine {

class Material;
class RenderSettings;
struct CameraView;
struct RenderStats;

/// The sky behind everything: a full-screen vertical gradient from the sky material's "_BgColor1" at
/// the top of the screen to its "_BgColor3". With fog on, the gradient ends at the horizon, where it
/// fades into the fog colour, and below the horizon the sky is fog: the fogged far ground meets it
/// without an edge. Without fog it runs to the bottom of the screen. Writes no depth.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void Draw(const Material& sky, const CameraView& view, const RenderSettings& settings, RenderStats& stats);

    /// Where the horizon crosses the middle of the screen, 0 at the bottom to 1 at the top (outside that
    /// range when it is off screen), for a camera's view.
    static float HorizonHeight(const CameraView& view);

private:
    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLint _top = -1;
    GLint _bottom = -1;
    GLint _fogColor = -1;
    GLint _horizon = -1;
};

} // namespace Engine
