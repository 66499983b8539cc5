/*
 * Checks the memory pool behind routine frames: a released block is reused for a request of the
 * same size class, and two blocks in use never overlap. Release takes the size again, and the
 * tests pass the same one they allocated with.
 */
#include "engine/routine/RoutineFramePool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Engine::RoutineFramePool;

TEST(RoutineFramePool, AFrameHandedBackServesTheNextRoutineOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "every frame goes to the heap under AddressSanitizer";
#endif
    void* first = RoutineFramePool::Allocate(200);
    RoutineFramePool::Release(first, 200);
    void* again = RoutineFramePool::Allocate(230); // the same 64-byte class: 193 to 256 bytes
    EXPECT_EQ(again, first);
    void* other = RoutineFramePool::Allocate(900);
    EXPECT_NE(other, first);
    RoutineFramePool::Release(other, 900);
    RoutineFramePool::Release(again, 230);
}

TEST(RoutineFramePool, FramesStayWholeWhileInUseWhateverTheirSize)
{
    for (std::size_t size : {1u, 64u, 65u, 4000u, 5000u, 100000u}) {
        SCOPED_TRACE(size);
        auto* a = static_cast<unsigned char*>(RoutineFramePool::Allocate(size));
        auto* b = static_cast<unsigned char*>(RoutineFramePool::Allocate(size));
        ASSERT_NE(a, b);
        std::memset(a, 0xA5, size);
        std::memset(b, 0x5A, size);
        // Written after b was filled, so a block shorter than its size with b right behind it
        // would show 0x5A here.
        EXPECT_EQ(a[size - 1], 0xA5);
        EXPECT_EQ(b[0], 0x5A);
        RoutineFramePool::Release(a, size);
        RoutineFramePool::Release(b, size);
    }
}

} // namespace
