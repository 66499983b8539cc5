/*
 * Checks that vectors using CacheAllocator get their storage back from the block cache, and that
 * over-aligned elements stay aligned as a list grows.
 */
#include "engine/core/CacheAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Engine::BlockCache;
using Engine::CacheAllocator;

TEST(CacheAllocator, AListBuiltAgainReusesTheStorageOfTheLastOne)
{
    if (!BlockCache::Caching) {
        GTEST_SKIP() << "under AddressSanitizer the cache sends everything straight to the heap";
    }
    const int* first = nullptr;
    {
        // The inner scope frees the storage before the next list asks. With 4-byte ints, five take
        // 20 bytes and six take 24, both within 17 to 32.
        std::vector<int, CacheAllocator<int>> list(5, 7);
        first = list.data();
    }
    const std::size_t before = BlockCache::HeapRequests();
    std::vector<int, CacheAllocator<int>> again;
    again.reserve(6); // same class as five
    EXPECT_EQ(again.data(), first);
    EXPECT_EQ(BlockCache::HeapRequests(), before);
}

TEST(CacheAllocator, OverAlignedElementsKeepTheirAlignment)
{
    struct alignas(64) Wide {
        float lanes[16];
    };
    std::vector<Wide, CacheAllocator<Wide>> list;
    // Nine elements make the vector grow several times, so the check covers more than one block.
    for (int i = 0; i < 9; ++i) {
        list.push_back(Wide{{static_cast<float>(i)}});
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.data()) % alignof(Wide), 0u) << i + 1 << " elements";
    }
    EXPECT_EQ(list[8].lanes[0], 8.0f);
}
