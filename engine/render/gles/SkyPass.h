#pragma once

#include "engine/render/gles/GlesProgram.h"

namespace Engine {

class Material;
struct RenderStats;

/// The sky behind everything: a full-screen vertical gradient from the sky material's "_BgColor1" at
/// the top of the screen to its "_BgColor3" at the bottom. Writes no depth.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    void Draw(const Material& sky, RenderStats& stats);

private:
    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLint _top = -1;
    GLint _bottom = -1;
};

} // namespace Engine
