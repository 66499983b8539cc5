#pragma once

// Private to engine sources.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace Engine {

/// What one Bullet collision object stands for: a static collider, a collider riding on a body (a
/// trigger keeps its own object so it never pushes), or a body's solid colliders together. The pair
/// filter decides from it which pairs form; the contact scan maps contact points back to colliders.
struct ProxyTag {
    /// No body: never pairs with another static object.
    bool isStatic = true;
    /// Body slot, or -1.
    int body = -1;
    /// The one collider this object is, or -1 for a body whose solids sit in a compound (a contact's
    /// child index then names the collider).
    int collider = -1;
    /// One bit per layer of the colliders it holds, and the layers those collide with.
    std::uint32_t layers = 0;
    std::uint32_t collidesWith = 0;
};

inline const ProxyTag* TagOf(const btCollisionObject* object)
{
    return object ? static_cast<const ProxyTag*>(object->getUserPointer()) : nullptr;
}

} // namespace Engine
