#include "engine/core/BlockCache.h"

#include <array>
#include <atomic>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

constexpr std::size_t Classes = std::bit_width(BlockCache::LargestBlock / BlockCache::SmallestBlock);
constexpr std::size_t Large = Classes; // a request above every class, from the heap and back to it
static_assert((BlockCache::SmallestBlock << (Classes - 1)) == BlockCache::LargestBlock);

// Ahead of every block: which class it belongs to, since a release gets no size. Sixteen bytes keep
// what follows as aligned as malloc's own.
struct alignas(BlockCache::Alignment) Header {
    std::size_t sizeClass;
};
static_assert(sizeof(Header) == BlockCache::Alignment);

// A kept block holds the link to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

// All constant-initialised: usable from the first request on (Bullet's allocator is installed before
// any other static is built), and never torn down, so objects freed while the program exits still
// find their lists.
constinit std::mutex g_mutex;
constinit std::array<FreeBlock*, Classes> g_free{};
constinit std::atomic<std::size_t> g_heapRequests{0};
constinit std::atomic<BlockCache::HeapCounter> g_counter{nullptr};

std::size_t ClassOf(std::size_t size)
{
    return size <= BlockCache::SmallestBlock
               ? 0
               : static_cast<std::size_t>(std::bit_width((size - 1) / BlockCache::SmallestBlock));
}

void* FromHeap(std::size_t bytes)
{
    g_heapRequests.fetch_add(1, std::memory_order_relaxed);
    if (BlockCache::HeapCounter counter = g_counter.load(std::memory_order_relaxed)) {
        counter(bytes);
    }
    // Asked for the block alignment outright: malloc gives only 8 bytes on 32-bit targets (wasm32).
    // Where malloc already aligns that far this is malloc.
    const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + BlockCache::Alignment - 1) / BlockCache::Alignment *
                                BlockCache::Alignment;
    return std::aligned_alloc(BlockCache::Alignment, rounded);
}

void* Stamp(void* raw, std::size_t sizeClass)
{
    if (!raw) {
        return nullptr;
    }
    auto* header = static_cast<Header*>(raw);
    header->sizeClass = sizeClass;
    return header + 1;
}

} // namespace

void* BlockCache::Allocate(std::size_t size) noexcept
{
    if (!Caching) {
        return FromHeap(size);
    }
    if (size > LargestBlock) {
        if (size > static_cast<std::size_t>(-1) - sizeof(Header)) {
            return nullptr;
        }
        return Stamp(FromHeap(sizeof(Header) + size), Large);
    }
    const std::size_t c = ClassOf(size);
    {
        std::lock_guard lock(g_mutex);
        if (FreeBlock* block = g_free[c]) {
            g_free[c] = block->next;
            return block;
        }
    }
    return Stamp(FromHeap(sizeof(Header) + (SmallestBlock << c)), c);
}

void BlockCache::Release(void* block) noexcept
{
    if (!block) {
        return;
    }
    if (!Caching) {
        std::free(block);
        return;
    }
    Header* header = static_cast<Header*>(block) - 1;
    const std::size_t c = header->sizeClass;
    if (c >= Classes) {
        std::free(header);
        return;
    }
    auto* kept = static_cast<FreeBlock*>(block);
    std::lock_guard lock(g_mutex);
    kept->next = g_free[c];
    g_free[c] = kept;
}

std::size_t BlockCache::HeapRequests() { return g_heapRequests.load(std::memory_order_relaxed); }

void BlockCache::SetHeapCounter(HeapCounter counter) { g_counter.store(counter, std::memory_order_relaxed); }

} // namespace Engine
