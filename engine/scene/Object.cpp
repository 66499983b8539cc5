/*
 * Gives each object an id from a shared registry of slots and draws its memory from the block
 * cache. The constructor takes a freed slot if there is one, else adds one; Retire gives it back
 * under a new generation. Identity and memory end separately, so an id can be dead while its
 * object's storage remains.
 */
#include "engine/scene/Object.h"

#include "engine/core/BlockCache.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    // Starts at 1, so a default ObjectId, with generation 0, does not match a fresh slot.
    std::uint32_t generation = 1;
    bool used = false;
};

// Main thread only, like everything that touches scene objects.
struct Registry {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t alive = 0;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

Object::Object()
{
    Registry& r = TheRegistry();
    std::uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[slot].used = true;
    r.alive += 1;
    _id = ObjectId{slot, r.slots[slot].generation};
}

Object::~Object() { Retire(); }

void Object::Retire()
{
    // The destructor calls this again after an early Retire; without the check the slot would be
    // freed twice.
    if (!IsAlive(_id)) {
        return;
    }
    Registry& r = TheRegistry();
    Slot& slot = r.slots[_id.slot];
    slot.used = false;
    // Id {3, 1} stops matching once slot 3 moves to generation 2, even when a new object takes the
    // slot.
    slot.generation += 1;
    r.freeSlots.push_back(_id.slot);
    r.alive -= 1;
}

void* Object::operator new(std::size_t size)
{
    if (void* block = BlockCache::Allocate(size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* Object::operator new(std::size_t size, std::align_val_t alignment)
{
    if (static_cast<std::size_t>(alignment) <= BlockCache::Alignment) {
        return Object::operator new(size);
    }
    return ::operator new(size, alignment);
}

void Object::operator delete(void* block) noexcept { BlockCache::Release(block); }

void Object::operator delete(void* block, std::align_val_t alignment) noexcept
{
    // Must mirror the test in operator new, so a block returns to the allocator it came from.
    if (static_cast<std::size_t>(alignment) <= BlockCache::Alignment) {
        BlockCache::Release(block);
    } else {
        ::operator delete(block, alignment);
    }
}

bool Object::IsAlive() const { return IsAlive(_id); }

bool Object::IsAlive(ObjectId id)
{
    const Registry& r = TheRegistry();
    return id.slot < r.slots.size() && r.slots[id.slot].used && r.slots[id.slot].generation == id.generation;
}

std::uint32_t Object::AliveCount() { return TheRegistry().alive; }

} // namespace Engine
