/*
 * Checks that Bullet's aligned allocations are served by BlockCache, that a freed block is reused
 * within its size class, and that larger requests reach the heap. The fixture zeroes two
 * file-level tallies and registers CountHeap before each test, then unregisters it, so the tallies
 * can be set against the cache's own HeapRequests(). That count is not reset here, so tests read
 * it first and compare differences.
 */
#include "engine/core/BlockCache.h"
#include "engine/physics/BulletMemory.h"

#include <bullet/LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Engine::BlockCache;
using Engine::BulletMemory;

std::size_t g_calls = 0;
std::size_t g_bytes = 0;

void CountHeap(std::size_t bytes)
{
    ++g_calls;
    // Holds the latest request's size, not a sum, so it is read right after a single heap request.
    g_bytes = bytes;
}

class BulletMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = 0;
        g_bytes = 0;
        BlockCache::SetHeapCounter(&CountHeap);
    }
    void TearDown() override { BlockCache::SetHeapCounter(nullptr); }
};

bool Aligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST_F(BulletMemoryTest, FreedBlockIsHandedOutAgainForItsClass)
{
    if (!BlockCache::Caching) {
        GTEST_SKIP() << "under AddressSanitizer the cache sends Bullet's memory straight to the heap";
    }
    ASSERT_TRUE(BulletMemory::Installed());
    // Through Bullet's own entry point, so the cache is what Bullet really uses. Pairs in one class.
    struct Case {
        std::size_t first, second;
    };
    // The second size may exceed the first: a block obtained for 1 byte must be able to serve 8,
    // so blocks have to be as large as their class, not as the request.
    const Case cases[] = {{1, 8}, {24, 24}, {100, 90}, {3000, 2900}, {BlockCache::LargestBlock - 64, 40000}};
    for (const Case& c : cases) {
        void* a = btAlignedAlloc(c.first, 16);
        btAlignedFree(a);
        // Read after the free because the first allocation may itself have gone to the heap; the
        // second must leave the count unchanged.
        const std::size_t before = BlockCache::HeapRequests();
        void* b = btAlignedAlloc(c.second, 16);
        EXPECT_EQ(a, b) << c.first << " then " << c.second << " bytes";
        EXPECT_EQ(BlockCache::HeapRequests(), before);
        btAlignedFree(b);
    }
    // Another class does not take it.
    void* small = BlockCache::Allocate(64);
    BlockCache::Release(small);
    // One byte past 64 has to fall in the next class, since a 64-byte block handed out here would
    // be overrun.
    void* bigger = BlockCache::Allocate(65);
    EXPECT_NE(small, bigger);
    BlockCache::Release(bigger);
}

TEST_F(BulletMemoryTest, RequestAboveLargestClassGoesToTheHeapAndBack)
{
    const std::size_t size = BlockCache::LargestBlock * 3 + 5;
    const std::size_t before = BlockCache::HeapRequests();
    auto* p = static_cast<unsigned char*>(BlockCache::Allocate(size));
    ASSERT_NE(p, nullptr);
    // Filling the block to its last byte shows that all of the requested size is usable.
    std::memset(p, 0xAB, size);
    EXPECT_EQ(p[size - 1], 0xAB);
    EXPECT_EQ(BlockCache::HeapRequests(), before + 1);
    EXPECT_EQ(g_calls, 1u);
    // At least, not equal: the heap may be asked for more than the caller wanted.
    EXPECT_GE(g_bytes, size);
    BlockCache::Release(p);

    // Bullet's own requests of that size come here too.
    void* aligned = btAlignedAlloc(size, 16);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(BlockCache::HeapRequests(), before + 2);
    EXPECT_EQ(g_calls, 2u);
    EXPECT_TRUE(Aligned(aligned, 16));
    std::memset(aligned, 0, size);
    btAlignedFree(aligned);
}

TEST_F(BulletMemoryTest, BulletGetsAlignedBlocksOfEverySize)
{
    std::vector<void*> held;
    // 15, 16 and 17 sit on both sides of the 16-byte alignment step, where a rounding slip would
    // show.
    for (std::size_t size : {1, 15, 16, 17, 31, 48, 100, 255, 1000, 4097, 30000}) {
        for (int alignment : {16, 64}) {
            void* p = btAlignedAlloc(size, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(Aligned(p, static_cast<std::size_t>(alignment))) << size << " bytes at " << alignment;
            std::memset(p, 0x5A, size);
            // Kept until the end, so later sizes cannot be given a block that is still in use.
            held.push_back(p);
        }
        void* raw = BlockCache::Allocate(size);
        EXPECT_TRUE(Aligned(raw, 16)) << size << " bytes";
        BlockCache::Release(raw);
    }
    for (void* p : held) {
        btAlignedFree(p);
    }
}

TEST_F(BulletMemoryTest, HeapCounterHearsOnlyHeapRequests)
{
    constexpr int Count = 32;
    std::array<void*, Count> blocks{};
    const std::size_t before = BlockCache::HeapRequests();
    for (void*& b : blocks) {
        b = BlockCache::Allocate(200);
    }
    // Some may come from blocks kept earlier; whatever reached the heap was heard.
    EXPECT_EQ(g_calls, BlockCache::HeapRequests() - before);
    for (void* b : blocks) {
        BlockCache::Release(b);
    }

    // The first batch has just put 32 blocks of this class back, so with caching the second batch
    // finds them all there and the tally stays 0. Without caching each of the 32 requests is
    // heard.
    g_calls = 0;
    for (void*& b : blocks) {
        b = BlockCache::Allocate(200);
    }
    EXPECT_EQ(g_calls, BlockCache::Caching ? 0u : static_cast<std::size_t>(Count));
    for (void* b : blocks) {
        BlockCache::Release(b);
    }

    BlockCache::SetHeapCounter(nullptr);
    BlockCache::Release(BlockCache::Allocate(BlockCache::LargestBlock + 1));
    // The expected value is the one from before the counter was removed: had the oversized request
    // been heard, the tally would be 1 or 33.
    EXPECT_EQ(g_calls, BlockCache::Caching ? 0u : static_cast<std::size_t>(Count));
}

} // namespace
