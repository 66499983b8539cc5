#include "engine/physics/BulletMemory.h"

#include <bullet/LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Engine::BulletMemory;

std::size_t g_calls = 0;
std::size_t g_bytes = 0;

void CountHeap(std::size_t bytes)
{
    ++g_calls;
    g_bytes = bytes;
}

class BulletMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = 0;
        g_bytes = 0;
        BulletMemory::SetHeapCounter(&CountHeap);
    }
    void TearDown() override { BulletMemory::SetHeapCounter(nullptr); }
};

bool Aligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST_F(BulletMemoryTest, FreedBlockIsHandedOutAgainForItsClass)
{
    if (!BulletMemory::Caching) {
        GTEST_SKIP() << "under AddressSanitizer Bullet's memory goes straight to the heap";
    }
    ASSERT_TRUE(BulletMemory::Installed());
    // Through Bullet's own entry point, so the cache is what Bullet really uses. Pairs in one class.
    struct Case {
        std::size_t first, second;
    };
    const Case cases[] = {{1, 8}, {24, 24}, {100, 90}, {3000, 2900}, {BulletMemory::LargestBlock - 64, 40000}};
    for (const Case& c : cases) {
        void* a = btAlignedAlloc(c.first, 16);
        btAlignedFree(a);
        const std::size_t before = BulletMemory::HeapRequests();
        void* b = btAlignedAlloc(c.second, 16);
        EXPECT_EQ(a, b) << c.first << " then " << c.second << " bytes";
        EXPECT_EQ(BulletMemory::HeapRequests(), before);
        btAlignedFree(b);
    }
    // Another class does not take it.
    void* small = BulletMemory::Allocate(64);
    BulletMemory::Release(small);
    void* bigger = BulletMemory::Allocate(65);
    EXPECT_NE(small, bigger);
    BulletMemory::Release(bigger);
}

TEST_F(BulletMemoryTest, RequestAboveLargestClassGoesToTheHeapAndBack)
{
    const std::size_t size = BulletMemory::LargestBlock * 3 + 5;
    const std::size_t before = BulletMemory::HeapRequests();
    auto* p = static_cast<unsigned char*>(BulletMemory::Allocate(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, size);
    EXPECT_EQ(p[size - 1], 0xAB);
    EXPECT_EQ(BulletMemory::HeapRequests(), before + 1);
    EXPECT_EQ(g_calls, 1u);
    EXPECT_GE(g_bytes, size);
    BulletMemory::Release(p);

    // Bullet's own requests of that size come here too.
    void* aligned = btAlignedAlloc(size, 16);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(BulletMemory::HeapRequests(), before + 2);
    EXPECT_EQ(g_calls, 2u);
    EXPECT_TRUE(Aligned(aligned, 16));
    std::memset(aligned, 0, size);
    btAlignedFree(aligned);
}

TEST_F(BulletMemoryTest, BulletGetsAlignedBlocksOfEverySize)
{
    std::vector<void*> held;
    for (std::size_t size : {1, 15, 16, 17, 31, 48, 100, 255, 1000, 4097, 30000}) {
        for (int alignment : {16, 64}) {
            void* p = btAlignedAlloc(size, alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(Aligned(p, static_cast<std::size_t>(alignment))) << size << " bytes at " << alignment;
            std::memset(p, 0x5A, size);
            held.push_back(p);
        }
        void* raw = BulletMemory::Allocate(size);
        EXPECT_TRUE(Aligned(raw, 16)) << size << " bytes";
        BulletMemory::Release(raw);
    }
    for (void* p : held) {
        btAlignedFree(p);
    }
}

TEST_F(BulletMemoryTest, HeapCounterHearsOnlyHeapRequests)
{
    constexpr int Count = 32;
    std::array<void*, Count> blocks{};
    const std::size_t before = BulletMemory::HeapRequests();
    for (void*& b : blocks) {
        b = BulletMemory::Allocate(200);
    }
    // Some may come from blocks kept earlier; whatever reached the heap was heard.
    EXPECT_EQ(g_calls, BulletMemory::HeapRequests() - before);
    for (void* b : blocks) {
        BulletMemory::Release(b);
    }

    g_calls = 0;
    for (void*& b : blocks) {
        b = BulletMemory::Allocate(200);
    }
    EXPECT_EQ(g_calls, BulletMemory::Caching ? 0u : static_cast<std::size_t>(Count));
    for (void* b : blocks) {
        BulletMemory::Release(b);
    }

    BulletMemory::SetHeapCounter(nullptr);
    BulletMemory::Release(BulletMemory::Allocate(BulletMemory::LargestBlock + 1));
    EXPECT_EQ(g_calls, BulletMemory::Caching ? 0u : static_cast<std::size_t>(Count));
}

} // namespace
