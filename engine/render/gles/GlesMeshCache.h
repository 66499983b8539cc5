#pragma once

#include "engine/physics/Mesh.h"
#include "engine/render/gles/GlesApi.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace Engine {

/// A mesh on the GPU: interleaved positions and normals, 32-bit indices, and the vertex array that
/// binds them to the mesh shader's per-vertex attributes.
struct GlesMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
};

/// GPU copies of the meshes renderers draw, one per shared Mesh: a staircase of the same box uploads
/// it once. Keyed by the mesh's address, with a weak reference to tell a freed mesh from a new one that
/// happens to get its address.
class GlesMeshCache {
public:
    GlesMeshCache() = default;
    ~GlesMeshCache();
    GlesMeshCache(const GlesMeshCache&) = delete;
    GlesMeshCache& operator=(const GlesMeshCache&) = delete;

    /// The GPU copy of `mesh`, uploaded on first use. Null for a mesh with no triangles.
    const GlesMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    /// Frees the GPU copies of meshes nobody holds any more.
    void DropUnused();

    /// Meshes uploaded since the cache was made.
    std::size_t Uploads() const { return _uploads; }
    std::size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GlesMesh gpu;
    };

    static GlesMesh Upload(const Mesh& mesh);
    static void Free(GlesMesh& gpu);

    std::unordered_map<const Mesh*, Entry> _entries;
    std::size_t _uploads = 0;
};

} // namespace Engine
