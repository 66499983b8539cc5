/*
 * Checks how Resources finds, loads, shares and drops assets, and which failures give null and
 * which throw. The cache belongs to Resources and not to a test, so several tests change a loaded
 * instance and load it again to tell a cached object from one read afresh. Bad templates are
 * written into a temporary folder, and their errors are checked for the field that caused them.
 * The fixture has no runtime; the test that compares counts of live objects makes its own.
 */
#include "ContentTestTypes.h"

#include "engine/content/ContentError.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Object.h"
#include "support/TempContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace ContentTest;
using Engine::ContentError;
using Engine::ObjectTemplate;
using Engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTypes();
        Resources::SetContentRoot(FixtureRoot());
        TestSupport::Calls().clear();
    }
};

// Keeps the given order, so comparing the result with a list checks the order of the templates as
// well as the set. The lists expected below are in path order.
std::vector<std::string> Files(const std::vector<std::shared_ptr<ObjectTemplate>>& templates)
{
    std::vector<std::string> files;
    for (const auto& t : templates) {
        files.push_back(t->File());
    }
    return files;
}

} // namespace

TEST_F(ResourcesTest, ASettingsAssetLoadsOnceAndIsSharedByEveryPathToIt)
{
    auto first = Resources::Load<TestSettings>("Shared");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lives, 5);
    EXPECT_EQ(first->mood, Mood::Grumpy);
    EXPECT_EQ(first->names, (std::vector<std::string>{"InitScene", "Game"}));

    // Marks the instance with a value the file does not hold (it says 5). Reading 99 back through
    // a longer name proves that no second instance was loaded.
    first->lives = 99;
    EXPECT_EQ(Resources::Load<TestSettings>("Shared"), first);
    EXPECT_EQ(Resources::Load<TestSettings>("settings/Shared"), first);
    EXPECT_EQ(Resources::Load<TestSettings>("settings/Shared.json")->lives, 99);
}

TEST_F(ResourcesTest, MissingIsNullButAnotherTypeIsAnError)
{
    // Null means that no such file was found. A file that exists but holds another type throws
    // instead, so a caller can tell the two apart.
    EXPECT_EQ(Resources::Load<TestSettings>("NoSuchAsset"), nullptr);
    EXPECT_EQ(Resources::Load<ObjectTemplate>("NoSuchTemplate"), nullptr);
    try {
        Resources::Load<OtherSettings>("Shared");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "settings/Shared.json");
        // The text joins file, field and problem. No object path stands between them, unlike in
        // the template errors further down, since a settings asset has no objects.
        EXPECT_EQ(std::string(e.what()), "settings/Shared.json: type: holds a Test.Settings, not a Test.OtherSettings");
    }
}

TEST_F(ResourcesTest, UnloadUnusedDropsOnlyWhatNobodyHolds)
{
    auto held = Resources::Load<TestSettings>("Shared");
    // Only a weak pointer is kept, so once this statement ends the test itself no longer holds
    // Loud.
    std::weak_ptr<TestSettings> dropped = Resources::Load<TestSettings>("Loud");
    held->lives = 99;

    Resources::UnloadUnused();
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Resources::Load<TestSettings>("Shared"), held);

    // Gives up the test's last hold on the changed instance, so the next unload may drop it.
    // Reading 99 afterwards would mean the old instance had survived.
    held.reset();
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::Load<TestSettings>("Shared")->lives, 5) << "a fresh instance, read from the file again";
}

TEST_F(ResourcesTest, LoadingATemplateChecksItWithoutWakingOrKeepingAnything)
{
    Engine::Runtime runtime;
    // Counted after the runtime exists, so whatever the runtime creates is in both counts and only
    // the load could make them differ.
    const auto alive = Engine::Object::AliveCount();
    auto garage = Resources::Load<ObjectTemplate>("Garage");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->File(), "templates/Garage.json");
    EXPECT_EQ(Engine::Object::AliveCount(), alive);
    EXPECT_TRUE(TestSupport::Calls().empty());
    // The folder may be given and the extension left out; the name still leads to the same cached
    // template.
    EXPECT_EQ(Resources::Load<ObjectTemplate>("templates/Garage"), garage);
}

TEST_F(ResourcesTest, LoadAllTemplatesWithFindsOnlyRootsImplementingTheType)
{
    // Ring has a Pinger too, but on a child, not on its root.
    EXPECT_EQ(Files(Resources::LoadAllTemplatesWith<IPing>()),
              (std::vector<std::string>{"templates/AnotherPinger.json", "templates/loaders/PingLoader.json"}));
    EXPECT_EQ(Files(Resources::LoadAllTemplatesWith<Everything>()),
              (std::vector<std::string>{"templates/Defaults.json", "templates/Everything.json"}));
}

TEST_F(ResourcesTest, TemplatesInACycleAreAnErrorNotAHang)
{
    TempContent content("cycle");
    // A holds a copy of B and B a copy of A, while Self holds itself. Building any of them in full
    // would never end.
    content.Write("templates/A.json", R"({ "name": "A", "children": [{ "template": "B", "name": "ToB" }] })");
    content.Write("templates/B.json", R"({ "name": "B", "children": [{ "template": "A", "name": "ToA" }] })");
    content.Write("templates/Self.json", R"({ "name": "Self", "children": [{ "template": "Self" }] })");
    try {
        Resources::Load<ObjectTemplate>("A");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.FieldName(), "template");
        // Only the phrase is looked for, so the test does not fix the order of files in the
        // message.
        EXPECT_NE(std::string(e.what()).find("template cycle"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Resources::Load<ObjectTemplate>("Self"), ContentError);
}

// A template named by a field of its own copy (a pool of itself), directly or through others, would
// make copies without end once they wake: an error at the field that closes the cycle.
TEST_F(ResourcesTest, TemplatesThatNameEachOtherThroughFieldsAreACycleAtTheField)
{
    TempContent content("field-cycle");
    content.Write("templates/A.json", R"({ "name": "A", "components": [{ "type": "Test.Everything", "spawn": "B" }] })");
    content.Write("templates/B.json",
                  R"({ "name": "B", "children": [{ "name": "Deep", "components": [{ "type": "Test.Everything", "spawn": "A" }] }] })");
    content.Write("templates/Self.json", R"({ "name": "Self", "components": [{ "type": "Test.Everything", "spawn": "Self" }] })");
    // load is the name passed to Load, and message is the whole text expected from what().
    struct Case {
        const char* load;
        const char* message;
    };
    // Loading A reads its spawn field and goes on to B, where Deep names A while A is still being
    // loaded. The error therefore names B's file and field although A was asked for. Self closes
    // its cycle at once, so its chain lists one file twice.
    const Case cases[] = {
        {"A", "templates/B.json: /B/Deep: Test.Everything.spawn: template cycle: templates/A.json > templates/B.json > "
              "templates/A.json"},
        {"Self", "templates/Self.json: /Self: Test.Everything.spawn: template cycle: templates/Self.json > "
                 "templates/Self.json"},
    };
    for (const Case& c : cases) {
        try {
            Resources::Load<ObjectTemplate>(c.load);
            // ADD_FAILURE records the miss and lets the loop go on, where FAIL would leave the
            // test and skip the remaining case.
            ADD_FAILURE() << c.load << ": expected a ContentError";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(ResourcesTest, AMissingContentRootIsAnErrorNamingIt)
{
    // Setting the root is expected to pass, as it stands outside the try; the error comes with the
    // first load. It is not null, which would look like one missing asset.
    Resources::SetContentRoot("/nonexistent/spirel-content");
    try {
        Resources::Load<TestSettings>("Shared");
        FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/spirel-content"), std::string::npos) << e.what();
    }
}

TEST(ResourcesFind, AFoundNameIsRememberedUntilTheCacheIsCleared)
{
    // The content {} does not matter, because FindFile is asked for a path and nothing is loaded.
    TestSupport::TempContent content(std::map<std::string, std::string>{{"settings/Kept.json", "{}"}});
    EXPECT_EQ(Resources::FindFile("Kept", "settings"), "settings/Kept.json");
    // Content does not change while the game runs: the second look asks the disk nothing.
    std::filesystem::remove(content.Root() / "settings/Kept.json");
    EXPECT_EQ(Resources::FindFile("Kept", "settings"), "settings/Kept.json");
    EXPECT_EQ(Resources::FindFile("Never", "settings"), "");
    // Clearing forgets the remembered path, so the next lookup goes to the disk and finds the file
    // gone.
    Resources::ClearCache();
    EXPECT_EQ(Resources::FindFile("Kept", "settings"), "");
}
