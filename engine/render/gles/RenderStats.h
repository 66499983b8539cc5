#pragma once

#include <cstddef>

namespace Engine {

/// What one frame of the GL ES renderer did, for tests and the bench.
struct RenderStats {
    /// Draw calls issued: the sky, one per run of instances of a mesh, one for all 3D labels, one per
    /// particle effect, one for the debug lines, one for the whole UI.
    int drawCalls = 0;
    /// Mesh renderers drawn.
    int meshInstances = 0;
    /// Particles drawn.
    int particles = 0;
    /// Meshes on the GPU, and meshes uploaded since the renderer was made: the same shared mesh
    /// drawn by many renderers counts once.
    std::size_t meshesResident = 0;
    std::size_t meshUploads = 0;
};

} // namespace Engine
