#pragma once

// Private to engine sources and the benches: where Bullet's memory comes from.

#include <cstddef>

namespace Engine {

/// Bullet's allocator for the whole run, installed before Bullet allocates anything. Requests are
/// served from blocks in power-of-two sizes; a freed block is kept for the next request of its size,
/// never handed back, so colliders and bodies switching on and off in a race stop reaching the heap
/// once the cache has grown. Requests above LargestBlock go straight to the heap. Under
/// AddressSanitizer everything goes straight to the heap, so a use after free in Bullet stays visible.
class BulletMemory {
public:
    using HeapCounter = void (*)(std::size_t bytes);

    /// Smallest and largest block sizes served from the cache (bytes).
    static constexpr std::size_t SmallestBlock = 16;
    static constexpr std::size_t LargestBlock = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Caching = false;
#else
    static constexpr bool Caching = true;
#endif

    /// What Bullet's allocator calls (through btAlignedAllocSetCustom).
    static void* Allocate(std::size_t size);
    static void Release(void* block) noexcept;

    /// Whether Bullet's allocations come here.
    static bool Installed();
    /// Requests so far that could not be served from kept blocks and went to the heap.
    static std::size_t HeapRequests();
    /// Called with the size of each request that goes to the heap (null: none), so a bench can count
    /// and trace Bullet's heap use beside its own.
    static void SetHeapCounter(HeapCounter counter);
};

} // namespace Engine
