/*
 * Checks that a freed block is reused within its size class without going to the heap, and that
 * threads allocating at the same time never get the same block.
 */
#include "engine/core/BlockCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

using Engine::BlockCache;

TEST(BlockCache, FreedBlockGoesToTheNextRequestOfItsClassOnly)
{
    if (!BlockCache::Caching) {
        GTEST_SKIP() << "under AddressSanitizer the cache sends everything straight to the heap";
    }
    // Two sizes of one class, then a size just past it; the edges are where a class is miscounted.
    struct Case {
        // first and second fall into one class, and nextClass lies just above it.
        std::size_t first, second, nextClass;
    };
    // Classes end at powers of two: 200 and 129 both lie in 129 to 256, so they share a block,
    // while 257 does not fit. The last row does the same at the largest cached size.
    const Case cases[] = {
        {1, 16, 17},
        {17, 32, 33},
        {200, 129, 257},
        {BlockCache::LargestBlock, BlockCache::LargestBlock / 2 + 1, BlockCache::LargestBlock + 1},
    };
    for (const Case& c : cases) {
        void* a = BlockCache::Allocate(c.first);
        ASSERT_NE(a, nullptr);
        BlockCache::Release(a);
        void* other = BlockCache::Allocate(c.nextClass);
        EXPECT_NE(other, a) << c.nextClass << " bytes took a block of " << c.first;
        // Read after the nextClass request, which may itself go to the heap, so only the request
        // for second is measured.
        const std::size_t before = BlockCache::HeapRequests();
        void* b = BlockCache::Allocate(c.second);
        EXPECT_EQ(b, a) << c.first << " then " << c.second << " bytes";
        EXPECT_EQ(BlockCache::HeapRequests(), before);
        BlockCache::Release(b);
        BlockCache::Release(other);
    }
}

TEST(BlockCache, ThreadsNeverShareABlock)
{
    // Each thread stamps its blocks and checks the stamps before handing them back: a block given to
    // two threads at once shows as a foreign stamp.
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    constexpr std::size_t Held = 8;
    // One counter per thread, each written by its own thread alone, so no lock is needed; they are
    // read after the joins.
    std::array<int, Threads> foreign{};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([t, &foreign] {
            std::array<std::uint32_t*, Held> blocks{};
            for (int round = 0; round < Rounds; ++round) {
                // Cycles through 16, 32, 64 and 128 bytes, each with room for the two 4-byte
                // stamps.
                const std::size_t size = 16u << (round % 4);
                for (std::size_t i = 0; i < Held; ++i) {
                    blocks[i] = static_cast<std::uint32_t*>(BlockCache::Allocate(size));
                    blocks[i][0] = static_cast<std::uint32_t>(t);
                    blocks[i][1] = static_cast<std::uint32_t>(round);
                }
                for (std::uint32_t* block : blocks) {
                    if (block[0] != static_cast<std::uint32_t>(t) || block[1] != static_cast<std::uint32_t>(round)) {
                        ++foreign[t];
                    }
                    BlockCache::Release(block);
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(foreign, (std::array<int, Threads>{}));
}
