#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {

constexpr std::size_t Classes = std::bit_width(BulletMemory::LargestBlock / BulletMemory::SmallestBlock);
constexpr std::size_t Large = Classes; // a request above every class, from the heap and back to it
static_assert((BulletMemory::SmallestBlock << (Classes - 1)) == BulletMemory::LargestBlock);

// Ahead of every block: which class it belongs to, since Bullet's free gets no size. Sixteen bytes
// keep what follows as aligned as malloc's own.
struct alignas(16) Header {
    std::size_t sizeClass;
};

// A kept block holds the link to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

// All constant-initialised: usable from the first Bullet request on, and never torn down, so Bullet
// objects freed while the program exits still find their lists.
std::mutex g_mutex;
std::array<FreeBlock*, Classes> g_free{};
std::atomic<std::size_t> g_heapRequests{0};
std::atomic<BulletMemory::HeapCounter> g_counter{nullptr};
bool g_installed = false;

std::size_t ClassOf(std::size_t size)
{
    return size <= BulletMemory::SmallestBlock
               ? 0
               : static_cast<std::size_t>(std::bit_width((size - 1) / BulletMemory::SmallestBlock));
}

void* FromHeap(std::size_t bytes)
{
    g_heapRequests.fetch_add(1, std::memory_order_relaxed);
    if (BulletMemory::HeapCounter counter = g_counter.load(std::memory_order_relaxed)) {
        counter(bytes);
    }
    return std::malloc(bytes ? bytes : 1);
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

// Before any Bullet allocation, so every block Bullet frees came from here.
struct InstallCache {
    InstallCache()
    {
        btAlignedAllocSetCustom(&BulletMemory::Allocate, &BulletMemory::Release);
        g_installed = true;
    }
};
__attribute__((init_priority(101))) InstallCache g_install;

} // namespace

void* BulletMemory::Allocate(std::size_t size)
{
    if (!Caching) {
        return FromHeap(size);
    }
    if (size > LargestBlock) {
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

void BulletMemory::Release(void* block) noexcept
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

bool BulletMemory::Installed() { return g_installed; }

std::size_t BulletMemory::HeapRequests() { return g_heapRequests.load(std::memory_order_relaxed); }

void BulletMemory::SetHeapCounter(HeapCounter counter) { g_counter.store(counter, std::memory_order_relaxed); }

} // namespace Engine
