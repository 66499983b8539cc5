/*
 * Tests how the analytics service finds its providers, passes calls on to them and remembers the
 * first launch. Providers are written as JSON templates into temporary content, and the service
 * instantiates them when its component is added, so the content has to exist before CreateService
 * runs. The recording providers append each call to one shared list, which the tests compare as
 * text, while the launch record is read from an in-memory preferences store. The last test drives
 * the logging provider alone and reads the captured log.
 */
#include "support/TempContent.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"
#include "core/analytics/AnalyticsManager.h"
#include "core/analytics/LogAnalyticsProvider.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Nimbra::AnalyticsGameStateEvent;
using Nimbra::AnalyticsManager;

namespace {

// Providers are made from templates rather than by the test, so they report to one static list
// instead of to a member of the fixture. The list outlives a test, which is why SetUp clears it.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Writes down every call as "<tag> <call>"; one can be told to fail its first-launch report.
class RecordingProvider : public Nimbra::AnalyticsProvider {
public:
    std::string tag;
    bool failFirstLaunch = false;

    void SendFirstLaunch() override
    {
        // Throwing comes before the call is noted, so a failed report leaves no entry in the list.
        if (failFirstLaunch) {
            throw std::runtime_error("provider down");
        }
        Heard().push_back(tag + " first");
    }
    void SendAppLaunch() override { Heard().push_back(tag + " launch"); }
    void SendEvent(std::string_view name, const Dictionary&) override { Heard().push_back(tag + " " + std::string(name)); }
    void SendGameStateEvent(AnalyticsGameStateEvent e, int level) override
    {
        // The event is written as its number: starting level 3 gives "a state 0 3", failing it has
        // 1 and completing a level has 2.
        Heard().push_back(tag + " state " + std::to_string(static_cast<int>(e)) + " " + std::to_string(level));
    }
    // Values from the template reach the component through this method, so the field names have to
    // match the keys that ProviderTemplate writes.
    void Fields(Engine::FieldVisitor& v) override
    {
        AnalyticsProvider::Fields(v);
        v.Field("tag", tag);
        v.Field("failFirstLaunch", failFirstLaunch);
    }
};

// Builds a template holding one provider. Tag "b" with fail set gives the name "Providerb" and a
// failFirstLaunch of true, written without quotes so that it is a JSON boolean.
std::string ProviderTemplate(const std::string& tag, bool fail = false)
{
    return R"({ "name": "Provider)" + tag + R"(", "components": [ { "type": "Test.RecordingProvider", "tag": ")" + tag +
           R"(", "failFirstLaunch": )" + (fail ? "true" : "false") + " } ] }";
}

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        // This name has to equal the "type" in ProviderTemplate and be registered before a service
        // loads the templates.
        Engine::ComponentRegistry::Register<RecordingProvider>("Test.RecordingProvider");
        // The in-memory store keeps the launch record out of real preferences and starts each test
        // without the key.
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Heard().clear();
    }
    void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

    AnalyticsManager& CreateService()
    {
        return Engine::SceneObject::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    }
    Engine::PrefsStore& Store() { return Engine::PrefsStore::Current(); }

    Engine::Runtime runtime;
};

} // namespace

TEST_F(AnalyticsManagerTest, FirstLaunchIsReportedAndRecordedOnceThenOnlyAppLaunches)
{
    // Two templates carry a provider and the third has no components, so only two may be loaded.
    // Other tests put them directly under templates, so the subfolder makes no difference.
    TestSupport::TempContent content({{"templates/analytics/A.json", ProviderTemplate("a")},
                                      {"templates/analytics/B.json", ProviderTemplate("b")},
                                      {"templates/Other.json", R"({ "name": "Other" })"}});
    AnalyticsManager& service = CreateService();
    ASSERT_EQ(service.Providers().size(), 2u);
    for (const auto& provider : service.Providers()) {
        ASSERT_TRUE(provider);
        // Providers belong to the persistent scene, not to a scene that could be unloaded.
        EXPECT_EQ(provider->GetSceneObject().GetScene(), &Engine::World::Current().PersistentScene());
    }

    // Creating the service records nothing; the key is written when the launch is sent.
    EXPECT_FALSE(Store().HasKey("FirstLaunch"));
    service.SendAppLaunchEvent();
    // All providers hear the first launch before any of them hears the app launch, so the calls
    // are not grouped by provider.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a first", "b first", "a launch", "b launch"}));
    EXPECT_EQ(Store().GetInt("FirstLaunch", 0), 1);

    Heard().clear();
    service.SendAppLaunchEvent();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a launch", "b launch"}));
    EXPECT_EQ(Store().GetInt("FirstLaunch", 0), 1);
}

TEST_F(AnalyticsManagerTest, WithoutProvidersTheFirstLaunchIsStillRecorded)
{
    TestSupport::TempContent content(std::map<std::string, std::string>{{"templates/Other.json", R"({ "name": "Other" })"}});
    AnalyticsManager& service = CreateService();
    EXPECT_TRUE(service.Providers().empty());
    service.SendAppLaunchEvent();
    // Comparing the full key list also shows that nothing else was stored.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"FirstLaunch"}));
    EXPECT_EQ(Store().GetInt("FirstLaunch", 0), 1);
}

TEST_F(AnalyticsManagerTest, ProviderFailingTheFirstLaunchLeavesItUnrecorded)
{
    TestSupport::TempContent content({{"templates/A.json", ProviderTemplate("a")},
                                      {"templates/B.json", ProviderTemplate("b", true)}});
    AnalyticsManager& service = CreateService();
    // The second provider's exception reaches the caller and cuts the send short, so not even the
    // first provider hears an app launch. With no key stored, the next send would count as a first
    // launch again.
    EXPECT_THROW(service.SendAppLaunchEvent(), std::runtime_error);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a first"}));
    EXPECT_FALSE(Store().HasKey("FirstLaunch"));
}

TEST_F(AnalyticsManagerTest, LevelEventsReachEveryProviderInOrder)
{
    TestSupport::TempContent content({{"templates/A.json", ProviderTemplate("a")},
                                      {"templates/B.json", ProviderTemplate("b")}});
    CreateService();
    // The calls go through the interface from Instance(), the way code without a reference to the
    // service reaches it.
    Nimbra::IAnalyticsManager* service = AnalyticsManager::Instance();
    ASSERT_NE(service, nullptr);
    service->SendLevelStartEvent(3);
    service->SendLevelFailEvent(3);
    service->SendLevelCompleteEvent(4);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"a state 0 3", "b state 0 3", "a state 1 3", "b state 1 3",
                                                 "a state 2 4", "b state 2 4"}));
}

TEST_F(AnalyticsManagerTest, SecondServiceSwitchesItsObjectOffAndLoadsNoProviders)
{
    TestSupport::TempContent content(std::map<std::string, std::string>{{"templates/A.json", ProviderTemplate("a")}});
    AnalyticsManager& first = CreateService();
    AnalyticsManager& second = CreateService();
    // The object is destroyed by the tick below, after which the reference would dangle. A handle
    // can still be asked and then reads false.
    Engine::Handle<Engine::SceneObject> secondObject(&second.GetSceneObject());
    EXPECT_EQ(AnalyticsManager::Instance(), &first);
    EXPECT_FALSE(second.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(second.Providers().empty());
    // The single provider is the first service's; a second load would have made two.
    EXPECT_EQ(Engine::FindObjectsOfType<Nimbra::AnalyticsProvider>().size(), 1u);
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(secondObject);
}

TEST(LogAnalyticsProvider, WritesEachCallUnderTheStandardEventNames)
{
    Engine::Runtime runtime;
    auto& provider = Engine::SceneObject::Create("Log").AddComponent<Nimbra::LogAnalyticsProvider>();
    // The capture starts after the provider is made, so it holds only lines from the four calls
    // below.
    Engine::LogCapture log;
    provider.SendFirstLaunch();
    provider.SendAppLaunch();
    provider.SendGameStateEvent(AnalyticsGameStateEvent::Complete, 12);
    provider.SendEvent("shop", {{"item", "skin"}, {"price", "30"}});
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Analytics: First Launch", "Analytics: App Launch",
                                               "Analytics: Level 12 Complete", "Analytics: shop item=skin, price=30"}));
}
