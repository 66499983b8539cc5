#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"

#include <memory>
#include <string>

namespace Engine {

/// A collider shaped by a mesh. On a static object it is the exact triangle surface; on a body
/// (kinematic or not) it becomes the mesh's convex hull, since moving triangle soups neither collide
/// reliably nor cheaply. A ring's torus therefore collides as a flat disc.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetMesh(Mesh mesh) { SetMesh(std::make_shared<const Mesh>(std::move(mesh))); }

    /// Content fields: isTrigger, mesh (a short form such as "torus(0.3,0.05)", see Mesh::Parse).
    void Fields(FieldVisitor& v) override;

protected:
    std::shared_ptr<const Mesh> _mesh;
};

} // namespace Engine
