#include "engine/physics/MeshAsset.h"

#include <unordered_map>

namespace Engine {

std::shared_ptr<const Mesh> SharedColliderMesh(const std::string& text)
{
    // Content names a handful of short forms; each mesh stays for the run, so neither it nor its hull
    // is built again when the last collider naming it has gone (every ring of a respawned Spirel).
    static std::unordered_map<std::string, std::shared_ptr<const Mesh>> shared;
    if (auto found = shared.find(text); found != shared.end()) {
        return found->second;
    }
    std::shared_ptr<const Mesh> mesh = Mesh::Parse(text);
    if (mesh) {
        shared[text] = mesh;
    }
    return mesh;
}

} // namespace Engine
