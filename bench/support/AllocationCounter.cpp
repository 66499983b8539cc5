#include "bench/support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t g_allocations = 0;

void* CountedAlloc(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* BulletAlloc(std::size_t size) { return CountedAlloc(size); }
void BulletFree(void* p) { std::free(p); }

struct CountBulletAllocations {
    CountBulletAllocations() { btAlignedAllocSetCustom(&BulletAlloc, &BulletFree); }
} g_countBullet;

} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Bench {

std::size_t Allocations() { return g_allocations; }

} // namespace Bench
