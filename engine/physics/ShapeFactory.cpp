/*
 * Turns a collider's settings into a Bullet shape, paired with a handle on the mesh data behind
 * it. Boxes, spheres and capsules get the scale worked into their dimensions; a mesh goes to
 * HullFor when it moves and to TreeFor when it does not. Both look in a cache keyed by mesh
 * address and, on a miss, sweep out expired entries before building. The tree cache holds weak
 * pointers, so a tree dies with its last user, while the hull cache owns its points until a miss
 * finds their mesh gone.
 */
#include "engine/physics/ShapeFactory.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <vector>

namespace Engine {

// Owns the whole chain the tree reads: the tree points at the triangle array, which points into
// the mesh's own buffers. Members are destroyed in reverse order, so the tree goes first and the
// mesh last; keep them in this order.
struct ShapeFactory::MeshTree {
    std::shared_ptr<const Mesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

struct ShapeFactory::Hull {
    // The cache key is the mesh's address: an expired mesh means the entry is stale, whatever now
    // lives at that address.
    std::weak_ptr<const Mesh> mesh;
    std::vector<btVector3> points;
};

namespace {

float Largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// Fits maps of weak pointers only; _hulls holds strong ones and is swept by the mesh inside each
// entry.
template <class Map>
void DropExpired(Map& map)
{
    std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
}

// Gives an empty shape rather than null, so Build's result has a shape on every path.
BuiltShape Empty(const Collider& collider, const char* why)
{
    Log::Warning(std::string("Mesh collider on '") + collider.GetSceneObject().Name() + "' " + why +
                 "; it collides with nothing");
    return {std::make_unique<btEmptyShape>(), nullptr};
}

} // namespace

ShapeFactory::ShapeFactory() = default;
ShapeFactory::~ShapeFactory() = default;

// The offset comes back as stored, without the scale that Build applies to the shape.
Vec3 ShapeFactory::Center(const Collider& collider)
{
    switch (collider.Shape()) {
    case ColliderShape::Box:
        return static_cast<const BoxCollider&>(collider).Center();
    case ColliderShape::Sphere:
        return static_cast<const SphereCollider&>(collider).Center();
    case ColliderShape::Capsule:
        return static_cast<const CapsuleCollider&>(collider).Center();
    case ColliderShape::Mesh:
        break;
    }
    return Vec3::Zero;
}

BuiltShape ShapeFactory::Build(const Collider& collider, Vec3 scale, bool moving)
{
    switch (collider.Shape()) {
    case ColliderShape::Box: {
        // Bullet takes half extents: a size of 2 at scale 3 gives 3.
        const Vec3 half = Scale(static_cast<const BoxCollider&>(collider).Size(), scale) * 0.5f;
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        // Bullet keeps the margin inside the box; a thin stair tread must not end up inside out.
        const float thinnest = std::min({half.x, half.y, half.z});
        // A half height of 0.02 gets a margin of 0.01, while a half extent of 0.5 is capped at
        // 0.04. The lower bound keeps the margin above zero for a flat box.
        box->setMargin(std::clamp(thinnest * 0.5f, 0.0001f, 0.04f));
        return {std::move(box), nullptr};
    }
    case ColliderShape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        return {std::make_unique<btSphereShape>(std::max(sphere.Radius() * Largest(scale), 0.0001f)), nullptr};
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        // Keeps an out-of-range direction from indexing past the end of along.
        const int axis = std::clamp(capsule.Direction(), 0, 2);
        const float along[] = {scale.x, scale.y, scale.z};
        const float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z)
                                                                                 : std::max(scale.x, scale.y));
        // The radius follows the larger of the two axes across the capsule. With radius 0.5,
        // height 2, direction Y and scale (1, 3, 2), across is 2, the radius 1 and the straight
        // part 2 * 3 - 2 = 4. A height under two radii leaves a straight part of 0, which is a
        // sphere.
        const float radius = std::max(capsule.Radius() * across, 0.0001f);
        // Bullet measures the straight length only; ours is end to end.
        const float straight = std::max(capsule.Height() * along[axis] - 2.0f * radius, 0.0f);
        if (axis == 0) {
            return {std::make_unique<btCapsuleShapeX>(radius, straight), nullptr};
        }
        if (axis == 2) {
            return {std::make_unique<btCapsuleShapeZ>(radius, straight), nullptr};
        }
        // Bullet's plain capsule stands along Y.
        return {std::make_unique<btCapsuleShape>(radius, straight), nullptr};
    }
    case ColliderShape::Mesh:
        break;
    }

    const std::shared_ptr<const Mesh>& mesh = static_cast<const MeshCollider&>(collider).GetMesh();
    // TreeFor and HullFor use the mesh unchecked, so null has to stop here.
    if (!mesh || mesh->TriangleCount() == 0) {
        return Empty(collider, "has no triangles");
    }
    // Bullet's triangle trees are meant for static geometry, so a mesh on a body uses its convex
    // hull.
    if (moving) {
        std::shared_ptr<Hull> hull = HullFor(mesh);
        if (hull->points.size() < 4) {
            return Empty(collider, "is flat");
        }
        auto shape = std::make_unique<btConvexHullShape>(&hull->points[0].x(), static_cast<int>(hull->points.size()),
                                                         static_cast<int>(sizeof(btVector3)));
        // The scale sits on the shape, not on the points, so colliders of different scales can
        // share one Hull.
        shape->setLocalScaling(ToBullet(scale));
        shape->setMargin(HullMargin);
        return {std::move(shape), hull};
    }
    std::shared_ptr<MeshTree> tree = TreeFor(mesh);
    // The scaled wrapper is per collider, so each collider's shape can carry its own identity.
    auto shape = std::make_unique<btScaledBvhTriangleMeshShape>(tree->tree.get(), ToBullet(scale));
    // The wrapper has only a raw pointer to the tree and the cache only a weak one, so this handle
    // is what keeps the tree alive.
    return {std::move(shape), tree};
}

std::shared_ptr<ShapeFactory::MeshTree> ShapeFactory::TreeFor(const std::shared_ptr<const Mesh>& mesh)
{
    if (auto found = _trees.find(mesh.get()); found != _trees.end()) {
        // A live tree keeps its mesh alive, so a hit cannot belong to an earlier mesh at the same
        // address.
        if (auto tree = found->second.lock()) {
            return tree;
        }
    }
    DropExpired(_trees);
    auto tree = std::make_shared<MeshTree>();
    tree->mesh = mesh;
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet as they are");
    // Nothing is copied: Bullet reads the mesh's own buffers, three 32-bit indices to a triangle,
    // so they must not be resized while the tree lives.
    tree->triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->TriangleCount()),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())), static_cast<int>(3 * sizeof(std::uint32_t)),
        static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x),
        static_cast<int>(sizeof(Vec3)));
    // The flag asks for quantized bounds, which make the tree smaller.
    tree->tree = std::make_unique<btBvhTriangleMeshShape>(tree->triangles.get(), true);
    _trees[mesh.get()] = tree;
    return tree;
}

std::shared_ptr<ShapeFactory::Hull> ShapeFactory::HullFor(const std::shared_ptr<const Mesh>& mesh)
{
    if (auto found = _hulls.find(mesh.get()); found != _hulls.end() && !found->second->mesh.expired()) {
        return found->second;
    }
    std::erase_if(_hulls, [](const auto& entry) { return entry.second->mesh.expired(); });
    auto hull = std::make_shared<Hull>();
    // Held weakly, so a cached hull does not keep its mesh loaded.
    hull->mesh = mesh;
    for (Vec3 corner : mesh->HullPoints()) {
        hull->points.push_back(ToBullet(corner));
    }
    _hulls[mesh.get()] = hull;
    return hull;
}

} // namespace Engine
