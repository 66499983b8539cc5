/*
 * Answers Bullet's broadphase by reading the ProxyTag behind each object; an untagged object pairs
 * with nothing.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/ProxyTag.h"

namespace Engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const ProxyTag* a = TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ProxyTag* b = TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) {
        return false;
    }
    if (a->isStatic && b->isStatic) {
        return false;
    }
    // One direction is enough because SetLayerCollision keeps the matrix symmetric; a body with no
    // solids has empty masks and stops here.
    if ((a->layers & b->collidesWith) == 0) {
        return false;
    }
    if (a->body >= 0 && b->body >= 0 && (a->body == b->body || _backend.Jointed(a->body, b->body))) {
        return false;
    }
    return true;
}

} // namespace Engine
