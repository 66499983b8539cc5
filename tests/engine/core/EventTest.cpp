/*
 * Checks that an event calls its handlers in the order they were added, lets changes made during a
 * raise count only from the next one, and finds a member handler again by its object and method.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<int> got;
    virtual ~Listener() = default;
    virtual void On(int v) { got.push_back(v); }
};
struct Derived : Listener {
    void On(int v) override { got.push_back(v * 10); }
};

} // namespace

TEST(EventTest, RaisesInOrderOfAddition)
{
    Engine::Event<int> event;
    std::string order;
    event.Add([&](int) { order += "a"; });
    event.Add([&](int) { order += "b"; });
    event.Raise(1);
    EXPECT_EQ(order, "ab");
}

TEST(EventTest, HandlerAddedOrRemovedDuringARaiseCountsFromTheNextRaise)
{
    Engine::Event<> event;
    int late = 0, removed = 0;
    std::uint64_t removable = 0;
    event.Add([&] {
        event.Add([&] { ++late; });
        event.Remove(removable);
    });
    removable = event.Add([&] { ++removed; });
    event.Raise();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(removed, 1);
    event.Raise();
    // The second raise adds another late handler too, but only the one added in the first raise
    // runs, so the count is 1, not 2.
    EXPECT_EQ(late, 1);
    EXPECT_EQ(removed, 1);
}

TEST(EventTest, MemberHandlerIsRemovedByNamingTheSamePairAndReachesTheOverride)
{
    Engine::Event<int> event;
    Derived a, b;
    event.Add(&a, &Listener::On);
    event.Add(&b, &Listener::On);
    event.Remove(&a, &Listener::On);
    event.Raise(2);
    EXPECT_TRUE(a.got.empty());
    // 20 is 2 * 10: the call through Listener::On lands in Derived.
    EXPECT_EQ(b.got, (std::vector<int>{20}));
}
