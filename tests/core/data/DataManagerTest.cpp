/*
 * Checks how stored keys are mapped to preference managers and how the data container and text
 * reader interpret their values. A key name is split into property, type word and manager name,
 * and the service registers a manager for the key from that result; the typed container then reads
 * and writes through to the preference store. Each fixture test works on an empty in-memory store
 * shared by the service, both managers and the direct Store() calls, so a test can plant a raw
 * value on one side and observe it on the other.
 */
#include "core/analytics/AnalyticsManager.h"
#include "core/data/DataContainer.h"
#include "core/data/DataManager.h"
#include "core/data/DefaultPrefsManager.h"
#include "core/data/EncryptedPrefs.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using Nimbra::DataManager;
using Nimbra::PrefsKey;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    // The store is process-wide, so a fresh one is installed per test and dropped in TearDown;
    // otherwise keys left by one test would show up in the exact key lists of another.
    void SetUp() override { Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory()); }
    void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

    // The component belongs to the scene object made here, so the reference is good only while
    // that object lives. A second call makes a competing service, which removes itself at the end
    // of the frame.
    DataManager& CreateService()
    {
        return Engine::SceneObject::Create("DataManager").AddComponent<DataManager>();
    }
    Engine::PrefsStore& Store() { return Engine::PrefsStore::Current(); }

    Engine::Runtime runtime;
};

} // namespace

// The last segment is the type word, and a middle segment "enc" in any of the tested cases selects
// the encrypted manager. "Secret_Enc_Float" gives "Secret", "Float" and that manager, so the type
// word keeps its spelling. Names with two segments, such as "Score_int", go to the plain manager.
TEST(ParseKeyString, SplitsNamesByTheNamingSchemeAndRefusesBrokenOnes)
{
    // The three texts are expected for failing names too, because a failed parse still writes its
    // outputs.
    struct Case {
        const char* name;
        bool parses;
        const char* property;
        const char* type;
        const char* manager;
    };
    const char* plain = DataManager::DefaultManagerName;
    const char* checked = DataManager::EncryptedManagerName;
    const Case cases[] = {
        {"Level_d_int", true, "Level", "int", plain},
        {"PlayerCoins_d_float", true, "PlayerCoins", "float", plain},
        {"Score_int", true, "Score", "int", plain},
        {"Secret_enc_int", true, "Secret", "int", checked},
        {"Secret_Enc_Float", true, "Secret", "Float", checked},
        {"Profile_d_Record", true, "Profile", "Record", plain},
        {"NoUnderscore", false, "", "", ""},
        {"EndsIn_", false, "", "", ""},
        {"EndsIn_d_", false, "", "", ""},
        // The property segment is already taken when the third underscore is found.
        {"Too_many_under_scores", false, "Too", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start with a marker text, so a parse that returned false without clearing
        // them would fail the comparisons below.
        std::string property = "stale", type = "stale", manager = "stale";
        EXPECT_EQ(DataManager::ParseKeyString(c.name, property, type, manager), c.parses) << c.name;
        EXPECT_EQ(property, c.property) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(manager, c.manager) << c.name;
    }
}

TEST_F(DataManagerTest, NamedManagersAreTheServicesOwnOnceItExistsAndFreshOnesBefore)
{
    auto before = DataManager::GetManager(DataManager::DefaultManagerName);
    // Both results are held at the same time, so the two addresses cannot coincide through reuse
    // of freed memory.
    auto beforeAgain = DataManager::GetManager(DataManager::DefaultManagerName);
    ASSERT_NE(dynamic_cast<Nimbra::DefaultPrefsManager*>(before.get()), nullptr);
    EXPECT_NE(before, beforeAgain);
    EXPECT_NE(dynamic_cast<Nimbra::EncryptedPrefs*>(DataManager::GetManager(DataManager::EncryptedManagerName).get()),
              nullptr);
    // Neither a known-looking prefix with an unknown manager nor a bare class name is accepted;
    // both give null.
    EXPECT_EQ(DataManager::GetManager("_dataManager.OtherManager"), nullptr);
    EXPECT_EQ(DataManager::GetManager("DefaultPrefsManager"), nullptr);

    DataManager& service = CreateService();
    // Once the service exists, lookups by name return the very objects it holds, so callers share
    // one manager with it.
    EXPECT_EQ(DataManager::GetManager(DataManager::DefaultManagerName).get(), service.DefaultPrefsManager());
    EXPECT_EQ(DataManager::GetManager(DataManager::EncryptedManagerName).get(), service.EncryptedPrefsManager());
}

TEST_F(DataManagerTest, CreationRegistersEveryKeyWithThePlainManagerAndOnlyThoseKeys)
{
    // Capturing starts before the service is created, so an error from registering any key would
    // appear in the log.
    Engine::LogCapture log;
    DataManager& service = CreateService();
    EXPECT_EQ(DataManager::Instance(), &service);
    for (PrefsKey key : Nimbra::AllPrefsKeys) {
        EXPECT_NE(dynamic_cast<Nimbra::DefaultPrefsManager*>(service.GetManager(key)), nullptr) << ToString(key);
    }
    // A value outside the enumeration has no registration, and the lookup gives null without
    // throwing.
    EXPECT_EQ(service.GetManager(static_cast<PrefsKey>(99)), nullptr);
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_NE(service.DataContainer(), nullptr);
    ASSERT_NE(service.DefaultJsonConverter(), nullptr);
    // Both managers refer to the same converter object as the service, not to equal copies.
    EXPECT_EQ(&service.DefaultPrefsManager()->JsonConverter(), service.DefaultJsonConverter());
    EXPECT_EQ(&service.EncryptedPrefsManager()->JsonConverter(), service.DefaultJsonConverter());
}

TEST_F(DataManagerTest, KeyWhoseNameBreaksTheSchemeIsLoggedAndStaysUnregistered)
{
    DataManager& service = CreateService();
    // Values that are not registered keys, so the lookups below depend on the two
    // RegisterKeyManager calls alone.
    const auto broken = static_cast<PrefsKey>(40);
    const auto solo = static_cast<PrefsKey>(41);
    Engine::LogCapture log;
    service.RegisterKeyManager(broken, "Broken");
    service.RegisterKeyManager(solo, "Solo_int");
    // The whole log is compared: "Broken" has no underscore and yields one error, while "Solo_int"
    // must log nothing.
    EXPECT_EQ(log.Lines(), (std::vector<Engine::LogCapture::Line>{{Engine::Log::Level::Error, "Failed to parse key Broken!"}}));
    EXPECT_EQ(service.GetManager(broken), nullptr);
    EXPECT_EQ(service.GetManager(solo), service.DefaultPrefsManager());
}

TEST_F(DataManagerTest, SecondServiceRemovesItsObjectAtTheEndOfTheFrame)
{
    DataManager& first = CreateService();
    DataManager& second = CreateService();
    // The second object is still alive here, as its removal waits for the end of the frame. The
    // handle then shows the destruction without touching the dead component.
    Engine::Handle<Engine::SceneObject> secondObject(&second.GetSceneObject());
    EXPECT_EQ(DataManager::Instance(), &first);
    EXPECT_TRUE(secondObject);
    runtime.Tick(Engine::Runtime::HeadlessDelta);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(DataManager::Instance(), &first);
}

TEST_F(DataManagerTest, ContainerReadsZeroOnAFreshInstallAndStoresOnlyTheValuesSet)
{
    Nimbra::DataContainer& data = *CreateService().DataContainer();
    EXPECT_EQ(data.MasterVolume(), 0.0f);
    EXPECT_EQ(data.MusicVolume(), 0.0f);
    EXPECT_EQ(data.Level(), 0);
    EXPECT_EQ(data.PlayerCoins(), 0.0f);
    EXPECT_EQ(data.PlayerTheme(), 0);
    EXPECT_EQ(data.LevelCount(), 0);

    data.SetLevel(3);
    data.SetPlayerCoins(12.5f);
    // The six reads above must not have written their zero defaults, or their keys would be listed
    // too.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"Level_d_int", "PlayerCoins_d_float"}));
    // The fallback of -1 differs from the stored value, so a missing entry cannot pass as a match.
    EXPECT_EQ(Store().GetInt("Level_d_int", -1), 3);
    EXPECT_EQ(Store().GetFloat("PlayerCoins_d_float", -1.0f), 12.5f);

    // Each property has a key of its own.
    data.SetMasterVolume(0.25f);
    data.SetMusicVolume(0.75f);
    data.SetPlayerTheme(6);
    data.SetLevelCount(9);
    // Keys are listed in byte order: "LevelCount" precedes "Level_" because 'C' sorts before '_'.
    // PlayerTheme is stored under the name "Theme_d_int".
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"LevelCount_d_int", "Level_d_int", "MasterVolume_d_float",
                                                        "MusicVolume_d_float", "PlayerCoins_d_float", "Theme_d_int"}));
    EXPECT_EQ(data.MasterVolume(), 0.25f);
    EXPECT_EQ(data.MusicVolume(), 0.75f);
    EXPECT_EQ(data.Level(), 3);
    EXPECT_EQ(data.PlayerTheme(), 6);
    EXPECT_EQ(data.LevelCount(), 9);
}

TEST_F(DataManagerTest, StoredProgressOutsideItsRangeIsResetWithAWarningNamingTheKeyAndNeverOverflows)
{
    Nimbra::DataContainer& data = *CreateService().DataContainer();
    using Get = double (*)(Nimbra::DataContainer&);
    using Step = void (*)(Nimbra::DataContainer&);
    // Pairs a stored key with its getter and a read-add-write step, so that the same edge values
    // run through the int and float properties alike. The getters return double to allow one
    // comparison for both types.
    const struct {
        const char* key;
        Get get;
        Step addOne;
    } counts[] = {
        {"Level_d_int", [](Nimbra::DataContainer& d) { return double(d.Level()); },
         [](Nimbra::DataContainer& d) { d.SetLevel(d.Level() + 1); }},
        {"LevelCount_d_int", [](Nimbra::DataContainer& d) { return double(d.LevelCount()); },
         [](Nimbra::DataContainer& d) { d.SetLevelCount(d.LevelCount() + 1); }},
        {"Theme_d_int", [](Nimbra::DataContainer& d) { return double(d.PlayerTheme()); },
         [](Nimbra::DataContainer& d) { d.SetPlayerTheme(d.PlayerTheme() + 1); }},
        {"PlayerCoins_d_float", [](Nimbra::DataContainer& d) { return double(d.PlayerCoins()); },
         [](Nimbra::DataContainer& d) { d.SetPlayerCoins(d.PlayerCoins() + 1.0f); }},
    };
    const double max = Nimbra::DataContainer::MaxCount;
    // Valid values run from 0 to max inclusive. A stored -1 reads as 0 with a warning, and one
    // step then reads 1. A stored max reads as max, and a step must be held at max by the setter,
    // since max + 1 in the store would read as 0.
    const struct {
        double stored;
        double read; ///< what the game reads; after one step it reads one more, held at max
        bool warned;
    } edges[] = {
        {0, 0, false}, {1, 1, false}, {max - 1, max - 1, false}, {max, max, false}, {max + 1, 0, true},
        {2147483647.0, 0, true}, {-1, 0, true}, {-2147483648.0, 0, true},
    };
    for (const auto& count : counts) {
        // The raw value must be planted with the store function that matches the key's type word.
        const bool isFloat = std::string(count.key).ends_with("_float");
        for (const auto& edge : edges) {
            SCOPED_TRACE(std::string(count.key) + " = " + std::to_string(edge.stored));
            if (isFloat)
                Store().SetFloat(count.key, static_cast<float>(edge.stored));
            else
                Store().SetInt(count.key, static_cast<int>(edge.stored));
            // A new capture for each edge keeps a warning from an earlier row from satisfying this
            // one. The comparison works both ways, so an unwanted warning fails as well.
            Engine::LogCapture capture;
            EXPECT_EQ(count.get(data), edge.read);
            EXPECT_EQ(capture.Contains(Engine::Log::Level::Warning, count.key), edge.warned);
            count.addOne(data);
            EXPECT_EQ(count.get(data), std::min(edge.read + 1, max));
        }
    }
    // Coins that are not a number at all.
    Store().SetFloat("PlayerCoins_d_float", std::numeric_limits<float>::quiet_NaN());
    Engine::LogCapture capture;
    EXPECT_EQ(data.PlayerCoins(), 0.0f);
    EXPECT_TRUE(capture.Contains(Engine::Log::Level::Warning, "PlayerCoins_d_float"));
    // Infinity passed to the setter is held at max, unlike an out-of-range value found in the
    // store, which is reset to 0.
    data.SetPlayerCoins(std::numeric_limits<float>::infinity());
    EXPECT_EQ(data.PlayerCoins(), static_cast<float>(max));
}

TEST_F(DataManagerTest, KeyValueTextFollowsTheTypeWord)
{
    CreateService();
    // The text shows the raw stored number: -7 is reported as it is, although the container would
    // read this level as 0.
    Store().SetInt("Level_d_int", -7);
    Store().SetFloat("PlayerCoins_d_float", 12.5f);
    Store().SetFloat("MusicVolume_d_float", 0.1f);
    struct Case {
        PrefsKey key;
        const char* text;
    };
    const Case cases[] = {
        {PrefsKey::Level_d_int, "-7"},
        {PrefsKey::PlayerCoins_d_float, "12.5"},
        {PrefsKey::MusicVolume_d_float, "0.1"},
        {PrefsKey::Theme_d_int, "0"},
    };
    // A key that was not stored, Theme_d_int here, still succeeds and gives "0". Floats come out
    // in short form, so 0.1f gives "0.1".
    for (const Case& c : cases) {
        std::string value = "stale";
        bool json = true;
        EXPECT_TRUE(DataManager::GetKeyValue(c.key, value, json)) << ToString(c.key);
        EXPECT_EQ(value, c.text) << ToString(c.key);
        EXPECT_FALSE(json);
    }
    std::string value = "stale";
    bool json = true;
    // For an unregistered key the call returns false and also clears both outputs, so no earlier
    // text remains in them.
    EXPECT_FALSE(DataManager::GetKeyValue(static_cast<PrefsKey>(99), value, json));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(json);
}

TEST_F(DataManagerTest, ClearOnEitherManagerRemovesEveryEntryFirstLaunchIncluded)
{
    DataManager& service = CreateService();
    // Clear() acts on the whole store, not just on entries its own manager wrote. The entries are
    // written again each round because the previous Clear() left nothing to remove.
    for (Nimbra::IPrefsManager* manager : {service.DefaultPrefsManager(), service.EncryptedPrefsManager()}) {
        service.DataContainer()->SetLevel(2);
        service.EncryptedPrefsManager()->SetInt(PrefsKey::Theme_d_int, 1);
        // Written straight to the store under a name that is no PrefsKey, to show that such
        // entries go too.
        Store().SetInt(Nimbra::AnalyticsManager::FirstLaunchKey, 1);
        ASSERT_FALSE(Store().Keys().empty());
        manager->Clear();
        EXPECT_TRUE(Store().Keys().empty());
    }
}
