#pragma once

#include <cstddef>

namespace Engine {

/// The platform's block cache for the whole run: memory that comes and goes with a race (Bullet's
/// objects, scene objects, components and their lists) is served from blocks in power-of-two sizes,
/// and a freed block is kept for the next request of its size, never handed back, so a respawn that
/// builds again what it just destroyed stops reaching the heap once the cache has grown. Requests above
/// LargestBlock go straight to the heap. Under AddressSanitizer everything goes straight to the heap,
/// so a use after free stays visible. Blocks are aligned to 16 bytes. Safe from any thread.
class BlockCache {
public:
    using HeapCounter = void (*)(std::size_t bytes);

    /// Smallest and largest block sizes served from kept blocks (bytes).
    static constexpr std::size_t SmallestBlock = 16;
    static constexpr std::size_t LargestBlock = 64 * 1024;
    /// What every block is aligned to; types that need more take theirs from the global heap.
    static constexpr std::size_t Alignment = 16;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Caching = false;
#else
    static constexpr bool Caching = true;
#endif

    /// Null when the heap is exhausted, like malloc.
    static void* Allocate(std::size_t size) noexcept;
    /// Takes only what Allocate returned (or null).
    static void Release(void* block) noexcept;

    /// Requests so far that could not be served from kept blocks and went to the heap.
    static std::size_t HeapRequests();
    /// Called with the size of each request that goes to the heap (null: none), so a bench can count
    /// and trace the cache's heap use beside its own.
    static void SetHeapCounter(HeapCounter counter);
};

} // namespace Engine
