#include "engine/physics/MeshCollider.h"

namespace Engine {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh)
{
    _mesh = std::move(mesh);
    ShapeChanged();
}

} // namespace Engine
