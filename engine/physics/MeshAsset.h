#pragma once

#include "engine/content/AssetKind.h"
#include "engine/physics/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

/// The mesh a collider's content names by its short form (see Mesh::Parse), one for every collider
/// naming the same text, for the whole run: a pool's rings then share one mesh, so the physics
/// computes their convex hull once instead of once per ring each time a pooled ring returns.
std::shared_ptr<const Mesh> SharedColliderMesh(const std::string& text);

/// Lets a std::shared_ptr<const Mesh> field be written in content as a mesh's short form,
/// "torus(0.3,0.05)" (see Mesh::Parse); anything else is reported as a missing asset.
template <>
struct AssetKind<const Mesh> {
    static constexpr std::string_view Kind = "mesh";
    static std::shared_ptr<const Mesh> Load(const std::string& path) { return SharedColliderMesh(path); }
};

} // namespace Engine
