#pragma once

#include "engine/render/gles/GlesMeshCache.h"
#include "engine/render/gles/GlesProgram.h"
#include "engine/render/gles/ProjectorCasts.h"

#include <vector>

namespace Engine {

class RenderSettings;
struct CameraView;
struct RenderStats;

/// Draws every enabled mesh renderer of the loaded scenes: opaque ones grouped by mesh, each group in
/// one instanced draw; then the see-through ones far to near, blended, without writing depth. The
/// projectors' pictures are cast in the same draws, by the lit shader.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Draw(const CameraView& view, const RenderSettings& settings, RenderStats& stats);

    const GlesMeshCache& Meshes() const { return _meshes; }

private:
    /// Per-instance attributes, as the mesh vertex shader reads them.
    struct Instance {
        float model[16];
        float normalMatrix[9];
        float color[4];
        float lit;
        float layer;
    };
    struct Item {
        const GlesMesh* mesh;
        float distance;
        Instance instance;
    };

    void Collect(const CameraView& view);
    /// Instances [first, end) of the items, all of one mesh.
    struct Run {
        std::size_t first;
        std::size_t end;
    };

    /// Uploads the items' instances and issues one draw per run of the same mesh, in the items' order
    /// or, for opaque ones, the run nearest the eye first.
    void DrawRuns(const std::vector<Item>& items, bool nearestRunFirst, RenderStats& stats);
    void PointInstanceAttributes(std::size_t firstInstance);

    GlesProgram _program;
    ProjectorCasts _projectors;
    GlesMeshCache _meshes;
    GLuint _instanceBuffer = 0;
    GLint _viewProjection = -1;
    GLint _cameraPosition = -1;
    GLint _toLight = -1;
    GLint _lightColor = -1;
    GLint _ambient = -1;
    GLint _fogColor = -1;
    GLint _fog = -1;
    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<Instance> _upload;
    std::vector<Run> _runs;
    unsigned _framesSinceSweep = 0;
};

} // namespace Engine
