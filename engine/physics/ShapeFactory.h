#pragma once

// Private to engine sources.

#include "engine/math/Vec3.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <unordered_map>

namespace Engine {

class Collider;
struct Mesh;

/// One collider's Bullet shape, and the mesh data it points into (shared with every other collider
/// built from the same mesh).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> shared;
};

/// Builds collision shapes from collider settings, with the object's scale baked in. A mesh's triangle
/// tree is built once per mesh and shared while any collider uses it; its convex hull is computed once
/// and kept while the mesh lives, so a pool whose rings all went (a Spirel's respawn) does not pay for
/// the hull again when they come back.
class ShapeFactory {
public:
    ShapeFactory();
    ~ShapeFactory();

    /// `scale`: the object's world scale (signs dropped). `moving`: on a body, so a mesh becomes
    /// its convex hull.
    BuiltShape Build(const Collider& collider, Vec3 scale, bool moving);

    /// The collider's centre in its object's local space (zero for meshes).
    static Vec3 Center(const Collider& collider);

    /// Skin Bullet keeps around convex hulls, a little outside the hull's corners: thin enough that a
    /// ring rests where it looks, thick enough for steady contacts.
    static constexpr float HullMargin = 0.005f;

private:
    struct MeshTree;
    struct Hull;

    std::shared_ptr<MeshTree> TreeFor(const std::shared_ptr<const Mesh>& mesh);
    std::shared_ptr<Hull> HullFor(const std::shared_ptr<const Mesh>& mesh);

    std::unordered_map<const Mesh*, std::weak_ptr<MeshTree>> _trees;
    std::unordered_map<const Mesh*, std::shared_ptr<Hull>> _hulls;
};

} // namespace Engine
