#pragma once

#include "engine/render/gles/GlesProgram.h"

#include <vector>

namespace Engine {

class RenderSettings;
struct CameraView;
struct RenderStats;

/// Every playing particle effect's live particles as camera-facing quads, alpha blended over the
/// scene, depth tested but not written, one instanced draw per effect.
class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const CameraView& view, const RenderSettings& settings, RenderStats& stats);

private:
    /// Per-particle attributes: centre and edge length, then colour.
    struct Quad {
        float centerSize[4];
        float color[4];
    };

    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
    GLint _viewProjection = -1;
    GLint _cameraPosition = -1;
    GLint _cameraRight = -1;
    GLint _cameraUp = -1;
    GLint _tint = -1;
    GLint _fogColor = -1;
    GLint _fog = -1;
    std::vector<Quad> _quads;
};

} // namespace Engine
