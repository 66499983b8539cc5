/*
 * Exercises a manager that builds pools from a list of templates and then hands out, takes back
 * and removes items by type string. Load() writes a scene file holding that list, loads it and
 * returns the component found in the scene, so a test starts with a manager that has already set
 * itself up. Pools are also counted directly among the scene's root objects, which shows leftovers
 * that the manager's own map would not reveal.
 */
#include "PoolTestTypes.h"

#include "core/pools/Pool.h"
#include "core/pools/PoolsManager.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Engine::SceneObject;
using Nimbra::PoolsManager;
using PoolContent::ItemKind;
using Strings = std::vector<std::string>;

namespace {

// Both arguments are pasted in as raw JSON, so they must be complete array texts such as ["Gem",
// null]. Empty `children` omits the key altogether.
std::string ManagerScene(const std::string& templates, const std::string& children = "")
{
    // The initial count of 2 gives each pool items numbered 0 and 1, which the expected names
    // below depend on.
    return R"({ "objects": [ { "name": "Managers", "components": [ { "type": "Nimbra.PoolsManager",
        "_templatesForPooling": )" + templates + R"(, "_initialCountPerType": 2 } ])" +
           (children.empty() ? "" : R"(, "children": )" + children) + " } ] }";
}

class PoolsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PoolContent::RegisterTypes(); }

    PoolsManager& Load(const std::string& templates, const std::string& children = "")
    {
        content.Write("scenes/Managers.json", ManagerScene(templates, children));
        Engine::SceneLoader::Current().LoadScene("Managers");
        return *Engine::World::Current().ActiveScene().Find("/Managers")->GetComponent<PoolsManager>();
    }

    static int PoolObjects()
    {
        int count = 0;
        for (const auto& root : Engine::World::Current().ActiveScene().Roots()) {
            // The && binds before the ?:, so a root adds 1 only when it has both the name and the
            // Pool component.
            count += root->Name() == "Pool" && root->GetComponent<Nimbra::Pool>() ? 1 : 0;
        }
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the content folder exists
    // before the runtime starts and outlives it.
    TestSupport::TempContent content{PoolContent::Templates()};
    Engine::Runtime runtime;
    Engine::LogCapture log;
};

} // namespace

TEST_F(PoolsManagerTest, MakesOnePoolPerTemplateKeyedByItsTypeString)
{
    // The null entry is skipped: three entries give two pools.
    PoolsManager& manager = Load(R"(["Gem", null, "Wall"])");
    EXPECT_EQ(manager.AvailableTypes(), (Strings{"Gem", "Obstacle"}));
    EXPECT_EQ(PoolObjects(), 2);

    SceneObject& wall = manager.Get("Obstacle");
    // Of the two prepared items, number 1 goes out first. It is never returned in this test, so
    // the enum lookup further down receives number 0.
    EXPECT_EQ(wall.Name(), "Pooled_Wall_1");
    EXPECT_TRUE(wall.ActiveSelf());
    EXPECT_EQ(manager.GetTemplate("Gem"), Engine::Resources::Load<Engine::ObjectTemplate>("Gem"));
    EXPECT_NE(manager.Get<PoolContent::Probe>("Gem"), nullptr);
    PoolContent::TypedProbe* typed = manager.Get<PoolContent::TypedProbe, ItemKind>(ItemKind::Obstacle);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetSceneObject().Name(), "Pooled_Wall_0");
    EXPECT_EQ((manager.Get<PoolContent::TypedProbe, std::string>("Gem")->TypeAsString()), "Gem");
}

TEST_F(PoolsManagerTest, LookupsOfAnUnknownTypeThrowWhileReturnAndRemoveSayFalse)
{
    PoolsManager& manager = Load(R"(["Gem"])");
    EXPECT_THROW(manager.Get("Obstacle"), std::out_of_range);
    EXPECT_THROW(manager.GetTemplate("Obstacle"), std::out_of_range);
    EXPECT_THROW((manager.Get<PoolContent::Probe, ItemKind>(ItemKind::Obstacle)), std::out_of_range);

    auto wallTemplate = Engine::Resources::Load<Engine::ObjectTemplate>("Wall");
    SceneObject& wall = Nimbra::Pool::Create(wallTemplate, 1).Get(); // typed, but no pool for its type
    // This item has no type string at all, while the wall has one that the manager doesn't know.
    // Both cases must give false without touching the item, hence the check that it is still
    // active.
    SceneObject& plain = Nimbra::Pool::Create(Engine::Resources::Load<Engine::ObjectTemplate>("Plain"), 1).Get();
    for (SceneObject* item : {&wall, &plain}) {
        EXPECT_FALSE(manager.Return(*item)) << item->Name();
        EXPECT_FALSE(manager.Remove(*item)) << item->Name();
        EXPECT_TRUE(item->ActiveSelf());
    }
}

TEST_F(PoolsManagerTest, ReturnAndRemovePassItemsToThePoolOfTheirType)
{
    PoolsManager& manager = Load(R"(["Gem", "Wall"])");
    SceneObject& gem = manager.Get("Gem");
    SceneObject& wall = manager.Get("Obstacle");
    SceneObject& secondWall = manager.Get("Obstacle");
    Engine::Handle<SceneObject> wallHandle(&wall);

    EXPECT_TRUE(manager.Return(gem));
    EXPECT_FALSE(gem.ActiveSelf());
    // The gem is already back in its pool, so a second return is refused.
    EXPECT_FALSE(manager.Return(gem));
    EXPECT_TRUE(manager.Remove(wall));
    manager.ReturnAll();
    EXPECT_FALSE(secondWall.ActiveSelf());

    // A removed object is destroyed by the end of the frame, so the handle is checked only after a
    // tick.
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(wallHandle);
    manager.RemoveAll();
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    for (const auto& root : Engine::World::Current().ActiveScene().Roots()) {
        if (root->Name() == "Pool") {
            EXPECT_EQ(root->GetTransform().ChildCount(), 0u);
        }
    }
    // With the pool emptied, Get() has to make a new item, and numbering starts again at 0.
    EXPECT_EQ(manager.Get("Gem").Name(), "Pooled_Gem_0");
}

TEST_F(PoolsManagerTest, ManagerWithChildrenSwitchesItselfOffAndMakesNoPools)
{
    // One child under the manager's object is enough to stop the setup, although the template list
    // itself is valid.
    PoolsManager& manager = Load(R"(["Gem"])", R"([ { "name": "Leftover" } ])");
    EXPECT_FALSE(manager.Enabled());
    EXPECT_TRUE(manager.AvailableTypes().empty());
    EXPECT_EQ(PoolObjects(), 0);
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Remove all children from this game object: Managers"));
}

TEST_F(PoolsManagerTest, DuplicateAndUntypedTemplatesAreReportedAndLeftOutOfTheMap)
{
    PoolsManager& manager = Load(R"(["Gem", "Plain", "Gem"])");
    EXPECT_EQ(manager.AvailableTypes(), (Strings{"Gem"}));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Duplicate template for pooling: Gem"));
    EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "Template for pooling has no type: Plain"));
    // The two pools are Gem's and Plain's; the second Gem entry leaves none behind.
    EXPECT_EQ(PoolObjects(), 2) << "the untyped template's pool stays in the scene";
}
