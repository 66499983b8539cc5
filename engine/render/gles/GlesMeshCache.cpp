/*
 * Keeps one GPU copy for each live mesh and hands out pointers to it. Get uploads on first sight
 * and afterwards returns the stored copy without comparing the mesh's contents. Entries hold
 * meshes weakly, so the cache never keeps one alive; a dead mesh's buffers stay until DropUnused,
 * a Get at the same address, or the destructor frees them.
 */
#include "engine/render/gles/GlesMeshCache.h"

#include "engine/render/MeshShapes.h"

#include <vector>

namespace Engine {

// Makes GL calls, so the context that owns the buffers must still be current.
GlesMeshCache::~GlesMeshCache()
{
    for (auto& [key, entry] : _entries) {
        Free(entry.gpu);
    }
}

const GlesMesh* GlesMeshCache::Get(const std::shared_ptr<const Mesh>& mesh)
{
    if (!mesh || mesh->indices.empty()) {
        return nullptr;
    }
    auto found = _entries.find(mesh.get());
    if (found != _entries.end()) {
        if (!found->second.mesh.expired()) {
            return &found->second.gpu;
        }
        // The old mesh died and this one was born at its address.
        Free(found->second.gpu);
        _entries.erase(found);
    }
    Entry entry{mesh, Upload(*mesh)};
    ++_uploads;
    // Map entries do not move when the table grows, so the pointer holds until this entry is
    // erased.
    return &_entries.emplace(mesh.get(), entry).first->second.gpu;
}

void GlesMeshCache::DropUnused()
{
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            // Erasing returns the next entry, so the loop steps forward only when it keeps one.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

GlesMesh GlesMeshCache::Upload(const Mesh& mesh)
{
    const std::vector<Vec3> normals = MeshShapes::VertexNormals(mesh);
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vec3 p = mesh.vertices[i];
        // A vertex without a computed normal points up.
        const Vec3 n = i < normals.size() ? normals[i] : Vec3::Up;
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }

    GlesMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    // Three position and three normal floats make 24 bytes per vertex, with the normal starting at
    // byte 12.
    constexpr GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenBuffers(1, &gpu.indexBuffer);
    // The vertex array records the index buffer binding, so it must be bound while the array is,
    // and the array is unbound last.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return gpu;
}

void GlesMeshCache::Free(GlesMesh& gpu)
{
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    // Clears the names so the struct no longer refers to deleted objects.
    gpu = {};
}

} // namespace Engine
