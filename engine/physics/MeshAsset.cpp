#include "engine/physics/MeshAsset.h"

#include <unordered_map>

namespace Engine {

std::shared_ptr<const Mesh> SharedColliderMesh(const std::string& text)
{
    static std::unordered_map<std::string, std::weak_ptr<const Mesh>> shared;
    if (auto found = shared.find(text); found != shared.end()) {
        if (auto mesh = found->second.lock()) {
            return mesh;
        }
    }
    std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<const Mesh> mesh = Mesh::Parse(text);
    if (mesh) {
        shared[text] = mesh;
    }
    return mesh;
}

} // namespace Engine
