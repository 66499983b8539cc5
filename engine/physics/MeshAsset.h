#pragma once

#include "engine/content/AssetKind.h"
#include "engine/physics/Mesh.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

/// Lets a std::shared_ptr<const Mesh> field be written in content as a mesh's short form,
/// "torus(0.3,0.05)" (see Mesh::Parse); anything else is reported as a missing asset.
template <>
struct AssetKind<const Mesh> {
    static constexpr std::string_view Kind = "mesh";
    static std::shared_ptr<const Mesh> Load(const std::string& path) { return Mesh::Parse(path); }
};

} // namespace Engine
