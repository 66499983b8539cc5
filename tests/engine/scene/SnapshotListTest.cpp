/*
 * Checks a list filled by a callback at construction: nested lists stay separate, and storage is
 * passed on once a list has ended.
 */
#include "engine/scene/SnapshotList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::SnapshotList;

SnapshotList<int> Numbers(std::vector<int> values)
{
    // The lambda refers to a parameter that dies when Numbers returns, so the constructor has to
    // call it before then.
    return SnapshotList<int>([&](std::vector<int>& list) { list = values; });
}

std::vector<int> Read(const SnapshotList<int>& list) { return {list.begin(), list.end()}; }

TEST(SnapshotList, AWalkInsideAWalkBorrowsItsOwnListAndLeavesTheOuterOneWhole)
{
    const SnapshotList<int> outer = Numbers({1, 2, 3});
    for (int value : outer) {
        const SnapshotList<int> inner = Numbers({value * 10, value * 10 + 1});
        EXPECT_EQ(Read(inner), (std::vector<int>{value * 10, value * 10 + 1}));
    }
    EXPECT_EQ(Read(outer), (std::vector<int>{1, 2, 3}));
}

TEST(SnapshotList, TheNextWalkReusesTheStorageOfTheLastOne)
{
    const int* first = nullptr;
    {
        const SnapshotList<int> list = Numbers({4, 5, 6, 7});
        first = &*list.begin();
    }
    const SnapshotList<int> again = Numbers({8, 9});
    // Two numbers fit in the storage left by four, so the address must match; first is only
    // compared, never read.
    EXPECT_EQ(&*again.begin(), first);
    EXPECT_EQ(Read(again), (std::vector<int>{8, 9}));
}

} // namespace
