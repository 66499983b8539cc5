#pragma once

#include "engine/content/AssetKind.h"
#include "engine/physics/Mesh.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

/// A mesh as content names it: the short form it was built from ("torus(0.3,0.05)", "" for a mesh
/// made in code), the mesh and its local bounds.
struct MeshShape {
    std::string text;
    std::shared_ptr<const Mesh> mesh;
    Bounds bounds;
};

/// Meshes built from their short forms (see MeshShapes::Parse), one per distinct text: every renderer
/// naming "torus(0.3,0.05)" draws the same mesh, so it is built and uploaded once. Spaces do not count,
/// "torus(0.3, 0.05)" is the same mesh. Entries stay until Clear.
class MeshCache {
public:
    MeshCache() = delete;

    /// Null when the text names no shape.
    static std::shared_ptr<const MeshShape> Find(std::string_view text);
    /// Find's mesh, or null.
    static std::shared_ptr<const Mesh> Get(std::string_view text);
    /// Forgets every entry; meshes in use live on with their users.
    static void Clear();
};

/// A std::shared_ptr<const MeshShape> field is written as the short form; a bad one is reported as a
/// missing mesh naming the field.
template <>
struct AssetKind<const MeshShape> {
    static constexpr std::string_view Kind = "mesh";
    static std::shared_ptr<const MeshShape> Load(const std::string& path) { return MeshCache::Find(path); }
};

} // namespace Engine
