/*
 * Holds what one renderer draws: a mesh shape, a material and its own colour overrides. Every
 * change of mesh goes through UseShape, which keeps _mesh and _localBounds in step with _shape.
 * Enabling and disabling the component puts it in and takes it out of the render list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderList.h"

namespace Engine {

MeshRenderer::MeshRenderer() = default;

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh)
{
    if (!mesh) {
        UseShape(nullptr);
        return;
    }
    // Measured first, because the next statement moves the mesh away.
    const Bounds bounds = Bounds::Of(mesh->vertices);
    UseShape(std::make_shared<const MeshShape>(MeshShape{{}, std::move(mesh), bounds}));
}

void MeshRenderer::UseShape(std::shared_ptr<const MeshShape> shape)
{
    _shape = std::move(shape);
    _mesh = _shape ? _shape->mesh : nullptr;
    _localBounds = _shape ? _shape->bounds : Bounds{};
}

Rgba MeshRenderer::EffectiveColor(std::string_view name) const
{
    const Rgba fromMaterial = _material ? _material->GetColor(name) : Rgba::White;
    // The block's colour wins, then the material's, then white.
    return _block.GetColor(name, fromMaterial);
}

Bounds MeshRenderer::WorldBounds() const
{
    if (!_mesh) {
        const Vec3 at = GetTransform().Position();
        return {at, at};
    }
    return _localBounds.Transformed(GetTransform());
}

void MeshRenderer::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    // The visitor gets a copy, so a newly read shape can be noticed and passed to UseShape;
    // writing straight into _shape would leave the mesh and bounds stale.
    std::shared_ptr<const MeshShape> shape = _shape;
    v.Field("mesh", shape);
    if (shape != _shape) {
        UseShape(std::move(shape));
    }
    v.Field("material", _material);
    v.Field("castShadows", _castShadows);
}

void MeshRenderer::OnEnable() { RenderList<MeshRenderer>::Add(*this); }

void MeshRenderer::OnDisable() { RenderList<MeshRenderer>::Remove(*this); }

} // namespace Engine
