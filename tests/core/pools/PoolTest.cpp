/*
 * Exercises an object pool that makes items from a template, hands them out active and takes them
 * back inactive. Waiting items form a stack: Get takes the one at the back, and makes a new one
 * when none is waiting. Items carry a running number in their names, so the expected names show
 * which item was chosen and whether it is new. Templates and scenes come from temporary content
 * files, and tests that remove items run a frame before they check that the objects are gone.
 */
#include "PoolTestTypes.h"

#include "core/pools/Pool.h"
#include "core/pools/PoolableElement.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Engine::SceneObject;
using Nimbra::Pool;
using Nimbra::PoolableElement;
using PoolContent::Probe;
using Strings = std::vector<std::string>;

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { PoolContent::RegisterTypes(); }

    static std::shared_ptr<Engine::ObjectTemplate> Gem() { return Engine::Resources::Load<Engine::ObjectTemplate>("Gem"); }

    /// Follows the hand-out notifications of an item as "<name> out" and "<name> back".
    void Follow(SceneObject& item)
    {
        auto* element = item.GetComponent<PoolableElement>();
        ASSERT_NE(element, nullptr);
        // Copied into both handlers, so the events can still be named while the item is being
        // removed.
        std::string name = item.Name();
        element->SubscribeOnActivatedEvent([this, name] { events.push_back(name + " out"); });
        element->SubscribeOnDeactivatedEvent([this, name] { events.push_back(name + " back"); });
    }

    static Strings Names(const std::vector<Engine::Handle<SceneObject>>& items)
    {
        Strings names;
        for (const auto& item : items) {
            // A destroyed item keeps its place in the list, so positions still match the pool's
            // own list.
            names.push_back(item ? item->Name() : "<gone>");
        }
        return names;
    }

    static Strings ChildNames(const SceneObject& object)
    {
        Strings names;
        for (std::size_t i = 0; i < object.GetTransform().ChildCount(); ++i) {
            names.push_back(object.GetTransform().GetChild(i).GetSceneObject().Name());
        }
        return names;
    }

    // Built on the spot by a lambda that adds one scene to the shared templates. It stands above
    // the runtime and so outlives it.
    TestSupport::TempContent content{[] {
        auto files = PoolContent::Templates();
        files["scenes/Placed.json"] = R"({ "objects": [ { "name": "Gems", "position": [5, 0, 0],
            "components": [ { "type": "Nimbra.Pool", "_template": "Gem", "_initialCount": 3 } ] } ] })";
        return files;
    }()};
    Engine::Runtime runtime;
    Strings events;
};

} // namespace

TEST_F(PoolTest, PoolPlacedInASceneMakesItsItemsInAdvanceAsInactiveChildren)
{
    Engine::SceneLoader::Current().LoadScene("Placed");
    SceneObject& owner = *Engine::World::Current().ActiveScene().Find("/Gems");
    Pool& pool = *owner.GetComponent<Pool>();

    // No frame has run yet: the three items are made while the scene loads.
    EXPECT_EQ(ChildNames(owner), (Strings{"Pooled_Gem_0", "Pooled_Gem_1", "Pooled_Gem_2"}));
    EXPECT_EQ(Names(pool.InactiveItems()), ChildNames(owner));
    EXPECT_TRUE(pool.ActiveItems().empty());
    for (const auto& item : pool.AllItems()) {
        EXPECT_FALSE(item->ActiveSelf());
        EXPECT_EQ(item->GetTransform().Position().x, 5.0f) << "the template's placement is local to the pool";
        auto* element = item->GetComponent<PoolableElement>();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->Pool(), &pool);
    }
}

TEST_F(PoolTest, CreateWithDefaultsGrowsPastItsInitialCountWithAnActiveItem)
{
    Pool& pool = Pool::Create(Gem());
    SceneObject& owner = pool.GetSceneObject();
    EXPECT_EQ(owner.Name(), "Pool");
    EXPECT_EQ(owner.GetTransform().Parent(), nullptr);
    // Compares pointers, so loading the template again must give the same object.
    EXPECT_EQ(pool.Template(), Gem());
    ASSERT_EQ(pool.InactiveItems().size(), 4u);
    for (const auto& item : pool.InactiveItems()) {
        EXPECT_FALSE(item->ActiveSelf());
    }

    // The waiting list is 0, 1, 2, 3 and is emptied from the back.
    Strings handedOut;
    for (int i = 0; i < 4; ++i) {
        handedOut.push_back(pool.Get().Name());
    }
    EXPECT_EQ(handedOut, (Strings{"Pooled_Gem_3", "Pooled_Gem_2", "Pooled_Gem_1", "Pooled_Gem_0"}))
        << "the waiting item made last goes out first";

    // Nothing is waiting now, so this call makes an item. Numbering goes on from 4, and the item
    // is already active and parented to the pool when it is returned.
    SceneObject& fifth = pool.Get();
    EXPECT_EQ(fifth.Name(), "Pooled_Gem_4");
    EXPECT_TRUE(fifth.ActiveSelf());
    EXPECT_EQ(fifth.GetTransform().Parent(), &owner.GetTransform());
    EXPECT_EQ(pool.ActiveItems().size(), 5u);
    EXPECT_TRUE(pool.InactiveItems().empty());
}

TEST_F(PoolTest, ReusedItemIsNotifiedOncePerHandOutAndReturn)
{
    Pool& pool = Pool::Create(Gem(), 1);
    // Taken from the waiting list before the first Get, so that the first hand-out is recorded
    // too.
    SceneObject& item = *pool.InactiveItems().back().Get();
    Follow(item);
    Probe& probe = *item.GetComponent<Probe>();

    SceneObject& first = pool.Get();
    ASSERT_TRUE(pool.Return(first));
    SceneObject& second = pool.Get();
    EXPECT_EQ(&first, &item);
    EXPECT_EQ(&second, &item);
    EXPECT_EQ(events, (Strings{"Pooled_Gem_0 out", "Pooled_Gem_0 back", "Pooled_Gem_0 out"}));
    EXPECT_EQ(probe.awakes, 1) << "made once, woken once";
    EXPECT_TRUE(probe.IsActiveAndEnabled()) << "its own components are ready when handed out";
    EXPECT_EQ(pool.AllItems().size(), 1u);
}

TEST_F(PoolTest, ReturnAcceptsOnlyItemsThatAreHandedOut)
{
    Pool& pool = Pool::Create(Gem(), 2);
    // A second pool supplies an item that is properly handed out, but by someone else.
    Pool& other = Pool::Create(Gem(), 1);
    SceneObject& item = pool.Get();
    SceneObject& waiting = *pool.InactiveItems().back().Get();
    SceneObject& stranger = Engine::SceneObject::Create("Stranger");
    SceneObject& othersItem = other.Get();

    EXPECT_TRUE(pool.Return(item));
    EXPECT_FALSE(item.ActiveSelf());
    EXPECT_FALSE(pool.Return(item)) << "already back";
    EXPECT_FALSE(pool.Return(waiting));
    EXPECT_FALSE(pool.Return(stranger));
    EXPECT_FALSE(pool.Return(othersItem));
    // A refusal must leave the object alone: another pool's item stays active.
    EXPECT_TRUE(othersItem.ActiveSelf());
    EXPECT_EQ(pool.InactiveItems().size(), 2u) << "a refused return changes nothing";
    EXPECT_EQ(pool.AllItems().size(), 2u);
}

TEST_F(PoolTest, RemoveAllDestroysEveryItemAndNotifiesOnlyTheHandedOutOnes)
{
    Pool& pool = Pool::Create(Gem(), 5);
    for (const auto& item : pool.AllItems()) {
        Follow(*item.Get());
    }
    // A copy of the handles, because RemoveAll empties the pool's own list.
    std::vector<Engine::Handle<SceneObject>> all = pool.AllItems();
    pool.Get();
    pool.Get();
    // Drops the two "out" events, so that what follows comes from RemoveAll alone.
    events.clear();

    pool.RemoveAll();
    // The two Gets took item 4 and then item 3, yet 3 is notified first. Items 0 to 2 were waiting
    // and are destroyed without an event.
    EXPECT_EQ(events, (Strings{"Pooled_Gem_3 back", "Pooled_Gem_4 back"}));
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_TRUE(pool.InactiveItems().empty());

    // The pool's lists are empty at once, but the objects are checked after a frame has run.
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    for (const auto& item : all) {
        EXPECT_FALSE(item);
    }
    EXPECT_EQ(pool.GetSceneObject().GetTransform().ChildCount(), 0u);
    EXPECT_EQ(pool.Get().Name(), "Pooled_Gem_0") << "an emptied pool starts numbering again";
}

TEST_F(PoolTest, RemoveForgetsOneItemOfItsOwnOnly)
{
    Pool& pool = Pool::Create(Gem(), 2);
    Pool& other = Pool::Create(Gem(), 1);
    // This is item 1, the back of a waiting list of two. Follow comes after the hand-out, so the
    // single event below is the one from Remove.
    SceneObject& item = pool.Get();
    Follow(item);
    Engine::Handle<SceneObject> handle(&item);

    EXPECT_FALSE(pool.Remove(*other.AllItems().front().Get()));
    EXPECT_EQ(other.AllItems().size(), 1u);
    EXPECT_TRUE(pool.Remove(item));
    EXPECT_EQ(events, (Strings{"Pooled_Gem_1 back"}));
    EXPECT_EQ(Names(pool.AllItems()), (Strings{"Pooled_Gem_0"}));
    EXPECT_EQ(Names(pool.InactiveItems()), (Strings{"Pooled_Gem_0"}));
    // Has to stand before the tick, after which the object is gone and the reference must not be
    // used.
    EXPECT_FALSE(pool.Remove(item)) << "already forgotten";

    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(handle);
    EXPECT_EQ(pool.Get().Name(), "Pooled_Gem_0");
}

TEST_F(PoolTest, ReturnAllThenGetHandsOutTheItemReturnedLast)
{
    Pool& pool = Pool::Create(Gem(), 3);
    pool.Get();
    pool.Get();
    // The three Gets take items 2, 1 and 0, so this is item 0. ReturnAll puts it back last, which
    // leaves it at the back of the waiting list and next to go out.
    SceneObject& last = pool.Get();
    pool.ReturnAll();
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_EQ(pool.InactiveItems().size(), 3u);
    for (const auto& item : pool.AllItems()) {
        EXPECT_FALSE(item->ActiveSelf());
    }
    EXPECT_EQ(&pool.Get(), &last);
}

TEST_F(PoolTest, HandedOutItemsStayWhereTheCallerPutThem)
{
    // With one item in the pool, each Get must give the same object, so its placement can be
    // followed from one hand-out to the next.
    Pool& pool = Pool::Create(Gem(), 1);
    Engine::SceneObject& holder = Engine::SceneObject::Create("Holder");
    SceneObject& item = pool.Get();
    item.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    pool.Return(item);
    SceneObject& again = pool.Get();
    EXPECT_EQ(again.GetTransform().Position(), (Engine::Vec3{1.0f, 2.0f, 3.0f}));
    // Neither Return nor Get resets position or parent. An item moved under another object still
    // belongs to the pool and is handed out from there.
    again.GetTransform().SetParent(&holder.GetTransform());
    pool.Return(again);
    EXPECT_EQ(pool.Get().GetTransform().Parent(), &holder.GetTransform());
}

TEST_F(PoolTest, ItemsGoBackThroughTheirPoolableElement)
{
    Pool& pool = Pool::Create(Gem(), 1);
    SceneObject& item = pool.Get();
    auto& element = *item.GetComponent<PoolableElement>();
    EXPECT_TRUE(element.Return());
    EXPECT_FALSE(element.Return());
    // Remove takes a waiting item as well as one that is handed out. The element passes both calls
    // on to its pool, whose list is empty at the end.
    EXPECT_TRUE(element.Remove());
    EXPECT_FALSE(element.Remove());
    EXPECT_TRUE(pool.AllItems().empty());
}

TEST_F(PoolTest, TypedGetGivesTheItemsComponentOrNullWhileHandingTheItemOut)
{
    Pool& pool = Pool::Create(Gem(), 2);
    Probe* probe = pool.Get<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->GetSceneObject().ActiveSelf());
    // The item is handed out before the component is looked up, so a null result still uses one
    // up: both items are active afterwards.
    EXPECT_EQ(pool.Get<PoolContent::Absent>(), nullptr);
    EXPECT_EQ(pool.ActiveItems().size(), 2u);
}

TEST_F(PoolTest, WhileAGoneItemIsLastWaitingEveryGetMakesANewItem)
{
    Pool& pool = Pool::Create(Gem(), 2);
    // Destroys item 1 and leaves the waiting list as item 0 below an empty handle. Get looks at
    // the back handle alone, so it makes items 2 and 3 and the waiting count stays at two.
    Engine::DestroyImmediate(*pool.InactiveItems().back().Get());
    EXPECT_EQ(pool.Get().Name(), "Pooled_Gem_2");
    EXPECT_EQ(pool.Get().Name(), "Pooled_Gem_3") << "the gone item still blocks the waiting one below it";
    EXPECT_EQ(pool.InactiveItems().size(), 2u);

    pool.RemoveAll();
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_TRUE(pool.InactiveItems().empty());
}

TEST_F(PoolTest, PoolWithoutATemplateMakesNothing)
{
    // Must be in place before the scene loads, because the error is logged when the pool tries to
    // make its first items.
    Engine::LogCapture log;
    content.Write("scenes/Empty.json", R"({ "objects": [ { "name": "Nothing",
        "components": [ { "type": "Nimbra.Pool", "_initialCount": 2 } ] } ] })");
    Engine::SceneLoader::Current().LoadScene("Empty");
    Pool& pool = *Engine::World::Current().ActiveScene().Find("/Nothing")->GetComponent<Pool>();
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Pool has no template to make items from: Nothing"));
    // Get returns a reference and has no object to refer to, so it throws where the typed form
    // could give null for a lacking component.
    EXPECT_THROW(pool.Get(), std::logic_error);
}
