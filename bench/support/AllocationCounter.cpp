#include "bench/support/AllocationCounter.h"

#include "engine/core/BlockCache.h"

#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::size_t g_allocations = 0;
std::size_t g_heapInUse = 0;

// Where allocations came from while tracing: a fixed table, so that tracing itself allocates nothing.
constexpr int TraceDepth = 14;
constexpr std::size_t TraceSlots = 2048;
struct Site {
    std::array<void*, TraceDepth> frames{};
    int depth = 0;
    std::size_t count = 0;
};
std::array<Site, TraceSlots> g_sites;
bool g_tracing = false;
bool g_inTrace = false;

[[gnu::noinline]] void Trace()
{
    if (!g_tracing || g_inTrace) {
        return;
    }
    g_inTrace = true;
    Site site;
    site.depth = backtrace(site.frames.data(), TraceDepth);
    for (Site& slot : g_sites) {
        if (slot.count == 0) {
            slot = site;
            slot.count = 1;
            break;
        }
        if (slot.depth == site.depth && slot.frames == site.frames) {
            ++slot.count;
            break;
        }
    }
    g_inTrace = false;
}

void* CountedAlloc(std::size_t size)
{
    ++g_allocations;
    Trace();
    if (void* p = std::malloc(size ? size : 1)) {
        g_heapInUse += malloc_usable_size(p);
        return p;
    }
    throw std::bad_alloc();
}

void CountedFree(void* p)
{
    if (p) {
        g_heapInUse -= malloc_usable_size(p);
        std::free(p);
    }
}

// Bullet's memory, scene objects, components and their lists come from the platform's block cache;
// only what reaches the heap from there counts.
void CountCacheHeap(std::size_t size)
{
    ++g_allocations;
    // The cache keeps what it takes: its requests are growth for good.
    g_heapInUse += size;
    Trace();
}

struct CountCacheAllocations {
    CountCacheAllocations()
    {
        Engine::BlockCache::SetHeapCounter(&CountCacheHeap);
        // The unwinder loads itself on first use; let it do so before anything is traced.
        void* frames[2];
        backtrace(frames, 2);
    }
} g_countCache;

} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace Bench {

std::size_t Allocations() { return g_allocations; }

std::size_t HeapInUse() { return g_heapInUse; }

void TraceAllocations(bool on) { g_tracing = on; }

void PrintAllocationSites(std::FILE* out, std::size_t most)
{
    const bool was = g_tracing;
    g_tracing = false;
    std::array<Site*, TraceSlots> sorted{};
    std::size_t used = 0;
    for (Site& site : g_sites) {
        if (site.count) {
            sorted[used++] = &site;
        }
    }
    std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(used),
              [](const Site* a, const Site* b) { return a->count > b->count; });
    for (std::size_t i = 0; i < std::min(used, most); ++i) {
        std::fprintf(out, "%zu allocations from:\n", sorted[i]->count);
        char** names = backtrace_symbols(sorted[i]->frames.data(), sorted[i]->depth);
        // The first frame is the counter's own; operator new may or may not stand as a frame of its own.
        for (int f = 1; f < sorted[i]->depth; ++f) {
            std::fprintf(out, "    %s\n", names ? names[f] : "?");
        }
        std::free(names);
    }
    g_tracing = was;
}

} // namespace Bench
