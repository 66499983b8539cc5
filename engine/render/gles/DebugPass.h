#pragma once

#include "engine/render/gles/GlesProgram.h"

#include <vector>

namespace Engine {

struct CameraView;
struct RenderStats;

/// The frame's DebugShapes as lines over the 3D scene, depth tested so they sit in it, plus outlines
/// of the box and sphere colliders and the projectors' frustums; one draw call. Does nothing while
/// DebugShapes is off.
class DebugPass {
public:
    DebugPass();
    ~DebugPass();
    DebugPass(const DebugPass&) = delete;
    DebugPass& operator=(const DebugPass&) = delete;

    void Draw(const CameraView& view, RenderStats& stats);

private:
    struct Vertex {
        float position[3];
        float color[4];
    };

    static void AddColliders();
    static void AddProjectors();

    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
    GLint _viewProjection = -1;
    std::vector<Vertex> _vertices;
};

} // namespace Engine
