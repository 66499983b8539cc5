#pragma once

// Builders and a contact probe shared by the physics tests. Every scene runs through a real Runtime
// and real Bullet, one 0.02 s frame (one physics step) per Frame() call.

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PhysicsTest {

using namespace Engine;

/// Writes down every enter event its object hears.
class ContactProbe : public Component {
public:
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;

protected:
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
    void OnCollisionEnter(const Collision& collision) override { collisions.push_back(collision); }
};

inline std::shared_ptr<const Mesh> RingMesh()
{
    static const auto mesh = std::make_shared<const Mesh>(Mesh::Torus(0.3f, 0.05f));
    return mesh;
}

class PhysicsScene : public ::testing::Test {
protected:
    Runtime runtime;

    PhysicsWorld& Physics() { return runtime.Physics(); }
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            runtime.Tick(0.02f);
        }
    }

    static SceneObject& Object(const std::string& name, Vec3 position, int layer = 0)
    {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        object.AddComponent<ContactProbe>();
        return object;
    }

    static BoxCollider& StaticBox(const std::string& name, Vec3 position, Vec3 size = Vec3::One, int layer = 0)
    {
        BoxCollider& box = Object(name, position, layer).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A kinematic ring: the body on the root, the torus on a child "Body", a probe on each.
    static SceneObject& KinematicRing(const std::string& name, Vec3 position, int layer = 0)
    {
        SceneObject& root = Object(name, position, layer);
        root.AddComponent<Rigidbody>().SetIsKinematic(true);
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        body.SetLayer(layer);
        body.AddComponent<ContactProbe>();
        body.AddComponent<MeshCollider>().SetMesh(RingMesh());
        return root;
    }

    static ContactProbe& ProbeOf(const SceneObject& object) { return *object.GetComponent<ContactProbe>(); }
    static ContactProbe& ProbeOf(const Component& component) { return ProbeOf(component.GetSceneObject()); }
};

} // namespace PhysicsTest
