#pragma once

#include "engine/physics/Mesh.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string_view>

namespace Engine {

class Material;
struct MeshShape;

/// Draws a mesh with a material at its object's transform. The material is shared (change it and every
/// renderer using it changes); colours set on the renderer itself go into its property block and win
/// over the material's for this renderer only. Only enabled renderers on active objects are drawn
/// (RenderList<MeshRenderer>).
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    /// Null when there is nothing to draw.
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void SetMesh(Mesh mesh) { SetMesh(std::make_shared<const Mesh>(std::move(mesh))); }

    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// Replaces every override of this renderer; an empty block goes back to the material's colours.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    const MaterialPropertyBlock& GetPropertyBlock() const { return _block; }
    /// Overrides one colour for this renderer only.
    void SetColor(std::string_view name, Rgba color) { _block.SetColor(name, color); }
    /// The colour this renderer draws with: its own override, else the material's, else white.
    Rgba EffectiveColor(std::string_view name) const;

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    /// The mesh's box in its own space; zero without a mesh.
    const Bounds& LocalBounds() const { return _localBounds; }
    /// The mesh's box in world space, from the object's position, rotation and scale now; without a mesh,
    /// a point at the object.
    Bounds WorldBounds() const;

    /// Content fields: mesh (a short form such as "torus(0.3,0.05)", see MeshShapes::Parse), material
    /// (a material path), castShadows.
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UseShape(std::shared_ptr<const MeshShape> shape);

    std::shared_ptr<const MeshShape> _shape;
    std::shared_ptr<const Mesh> _mesh;
    Bounds _localBounds;
    std::shared_ptr<Material> _material;
    MaterialPropertyBlock _block;
    bool _castShadows = true;
};

} // namespace Engine
