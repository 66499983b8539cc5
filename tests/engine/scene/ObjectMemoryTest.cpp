#include "engine/core/BlockCache.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cstdint>

using Engine::BlockCache;
using Engine::Component;
using Engine::Handle;
using Engine::SceneObject;
using Engine::World;

namespace {

class Marker : public Component {};

// Aligned past the cache's blocks: must come from, and go back to, the global heap's aligned form.
class alignas(64) WideMarker : public Component {
public:
    float lanes[16] = {};
};

class ObjectMemoryTest : public ::testing::Test {
protected:
    // A whole frame's worth of destruction: handles die, then the memory goes back.
    void DestroyAndRelease(SceneObject& object)
    {
        Engine::Destroy(object);
        world.RunDeferredDestroys();
        world.ReleaseDestroyed();
    }
    World world;
};

} // namespace

TEST_F(ObjectMemoryTest, ObjectBuiltAfterADestroyedOneTakesItsMemoryAndOldHandlesStayDead)
{
    if (!BlockCache::Caching) {
        GTEST_SKIP() << "under AddressSanitizer the cache sends everything straight to the heap";
    }
    SceneObject& old = SceneObject::Create("Ring");
    Marker& oldMarker = old.AddComponent<Marker>();
    const void* oldObjectMemory = &old;
    const void* oldMarkerMemory = &oldMarker;
    const Handle<SceneObject> oldHandle(&old);
    const Handle<Marker> oldMarkerHandle(&oldMarker);
    DestroyAndRelease(old);

    const std::size_t before = BlockCache::HeapRequests();
    SceneObject& fresh = SceneObject::Create("Ring");
    Marker& freshMarker = fresh.AddComponent<Marker>();
    EXPECT_EQ(static_cast<const void*>(&fresh), oldObjectMemory);
    EXPECT_EQ(static_cast<const void*>(&freshMarker), oldMarkerMemory);
    // The object, the component and the object's component list all came from kept blocks.
    EXPECT_EQ(BlockCache::HeapRequests(), before);

    // Same address, new identity: a handle to what was there before must not find the newcomer.
    EXPECT_EQ(oldHandle.Get(), nullptr);
    EXPECT_EQ(oldMarkerHandle.Get(), nullptr);
    EXPECT_EQ(Handle<SceneObject>(&fresh).Get(), &fresh);
    EXPECT_EQ(fresh.GetComponent<Marker>(), &freshMarker);
}

TEST_F(ObjectMemoryTest, OverAlignedComponentIsAlignedAndGoesBackWhereItCameFrom)
{
    const std::uint32_t aliveBefore = Engine::Object::AliveCount();
    SceneObject& object = SceneObject::Create("Wide");
    for (int i = 0; i < 3; ++i) {
        WideMarker& wide = object.AddComponent<WideMarker>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % alignof(WideMarker), 0u);
        wide.lanes[15] = 1.0f;
    }
    DestroyAndRelease(object);
    EXPECT_EQ(Engine::Object::AliveCount(), aliveBefore);
}
