/*
 * Checks list helpers that take out an element by index, from the end or at random, and one that
 * shuffles in place. Random results are judged by counts over many rounds, from a fixed seed.
 */
#include "core/util/ListExtensions.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace Lists = Nimbra::ListExtensions;

namespace {

void ExpectListIsEmptyError(const std::function<void()>& call)
{
    try {
        call();
        // Reached only when the call returns normally; an exception of another type passes the
        // catch and fails the test.
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "List is empty");
    }
}

} // namespace

TEST(ListExtensions, TakingElementsOutRemovesExactlyThoseElements)
{
    std::vector<std::string> list{"a", "b", "c", "d"};
    EXPECT_EQ(Lists::GetAndRemove(list, 1), "b");
    EXPECT_EQ(Lists::GetLastAndRemove(list), "d");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    // After two removals the size is 2, so index 2 is just past the end. The failed call must
    // leave the list whole.
    EXPECT_THROW(Lists::GetAndRemove(list, 2), std::out_of_range);
    EXPECT_EQ(list.size(), 2u);
}

TEST(ListExtensions, EmptyListsFailWithListIsEmpty)
{
    std::vector<int> empty;
    ExpectListIsEmptyError([&] { Lists::GetLastAndRemove(empty); });
    ExpectListIsEmptyError([&] { Lists::GetRandomAndRemove(empty); });
}

TEST(ListExtensions, RandomTakeReachesEveryIndexIncludingTheLast)
{
    Engine::Random::Seed(11);
    std::map<int, int> taken;
    for (int i = 0; i < 300; ++i) {
        // A fresh list each round keeps value and index equal, so counting values counts indices.
        // About 100 of 300 draws fall on each; a range that stopped short would leave 2 at zero.
        std::vector<int> list{0, 1, 2};
        const int value = Lists::GetRandomAndRemove(list);
        ++taken[value];
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(std::count(list.begin(), list.end(), value), 0);
    }
    for (int index : {0, 1, 2}) {
        EXPECT_GT(taken[index], 60) << index;
    }
}

TEST(ListExtensions, ShuffleIsAUniformPermutationInPlace)
{
    std::vector<int> single{42};
    Lists::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{42});

    Engine::Random::Seed(5);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 3000; ++i) {
        // Starting from the same order each time makes the counts comparable: 3000 rounds over 3!
        // = 6 orderings.
        std::vector<int> list{1, 2, 3};
        Lists::Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u) << "every ordering of three appears";
    for (const auto& [order, count] : orders) {
        EXPECT_GT(count, 400) << "about 500 each when uniform";
    }

    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    std::vector<int> shuffled = many;
    Lists::Shuffle(shuffled);
    EXPECT_NE(shuffled, many);
    // Sorting must bring back the original sequence, which shows that no element was lost or
    // doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}
