/*
 * Takes a collider's mesh from code, announcing it with ShapeChanged once stored, or from a
 * content field.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/MeshAsset.h"

namespace Engine {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh)
{
    _mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::Fields(FieldVisitor& v)
{
    Collider::Fields(v);
    v.Field("mesh", _mesh);
}

} // namespace Engine
