/*
 * Checks that player progress, coins and theme go through the static PlayerData accessors into the
 * current prefs store, and that coin writes notify subscribers. The fixture works on an in-memory
 * store, while the last test writes a real file, closes it and reads the raw entries back. A
 * DataManager and a current store are set up before values are read or written.
 */
#include "core/data/DataManager.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "racers/PlayerData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using Game::PlayerData;

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
    }
    void TearDown() override
    {
        // The callback list is static and the callbacks capture the fixture, so they must go
        // before the fixture is destroyed.
        PlayerData::OnCoinsScoreChanged().Clear();
        Engine::PrefsStore::SetCurrent(nullptr);
    }

    // Declared before data because members initialise in order, and the scene object behind data
    // is created within this runtime.
    Engine::Runtime runtime;
    PlayerData& data = Engine::SceneObject::Create("PlayerData").AddComponent<PlayerData>();
    int raised = 0;
};

} // namespace

TEST_F(PlayerDataTest, FreshInstallReadsZeroEverywhere)
{
    EXPECT_EQ(PlayerData::Instance(), &data);
    EXPECT_EQ(PlayerData::Level(), 0);
    EXPECT_EQ(PlayerData::Coins(), 0.0f);
    EXPECT_EQ(PlayerData::Theme(), 0);
    EXPECT_EQ(PlayerData::LevelCount(), 0);
    EXPECT_EQ(data.CoinsDefaultForWin(), 10.0f);
}

TEST_F(PlayerDataTest, FinishCoinsAreTheCoinsPerWinTimesTheMultiplierAddedOnceWithOneNotice)
{
    PlayerData::OnCoinsScoreChanged().Add([this] { ++raised; });
    struct Case {
        float stored;
        float mult;
        float expected;
    };
    // With 10 coins per win, 25 stored and a multiplier of 3 give 25 + 30 = 55. A multiplier of 0
    // adds nothing but still gives one notice.
    const Case cases[] = {{25.0f, 3.0f, 55.0f}, {0.0f, 1.5f, 15.0f}, {2.5f, 0.0f, 2.5f}};
    for (const Case& c : cases) {
        Engine::PrefsStore::Current().SetFloat("PlayerCoins_d_float", c.stored);
        raised = 0;
        data.AddFinishCoins(c.mult);
        EXPECT_EQ(PlayerData::Coins(), c.expected) << c.stored << " + 10 x " << c.mult;
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(PlayerDataTest, EveryCoinWriteNotifiesUntilTheCallbackIsRemoved)
{
    auto token = PlayerData::OnCoinsScoreChanged().Add([this] { ++raised; });
    PlayerData::SetCoins(4.0f);
    // Writing the same amount again still notifies; there is no check for a changed value.
    PlayerData::SetCoins(4.0f);
    EXPECT_EQ(raised, 2);
    PlayerData::SetLevel(3);
    PlayerData::SetTheme(1);
    EXPECT_EQ(raised, 2); // only coins notify
    PlayerData::OnCoinsScoreChanged().Remove(token);
    PlayerData::SetCoins(5.0f);
    EXPECT_EQ(raised, 2);
}

TEST(PlayerDataFile, ValuesReadBackFromTheStoreFileOpenedAfreshWithOnlyTheirOwnEntries)
{
    std::random_device random;
    // The random suffix keeps parallel runs out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("spirel-playerdata-" + std::to_string(random()));
    const auto file = dir / "prefs.sqlite3";
    {
        Engine::Runtime runtime;
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::OpenFile(file));
        Engine::SceneObject::Create("DataManager").AddComponent<Nimbra::DataManager>();
        PlayerData::SetLevel(4);
        PlayerData::SetCoins(12.5f);
        PlayerData::SetTheme(2);
        PlayerData::SetLevelCount(PlayerData::LevelCount() + 9);
        Engine::PrefsStore::SetCurrent(nullptr); // closes the file
    }
    auto reopened = Engine::PrefsStore::OpenFile(file);
    // The expected keys are in byte order, where the C of LevelCount sorts before the underscore
    // of Level_d_int.
    EXPECT_EQ(reopened->Keys(),
              (std::vector<std::string>{"LevelCount_d_int", "Level_d_int", "PlayerCoins_d_float", "Theme_d_int"}));
    // The fallback of -1 differs from the written values, so a missing entry cannot pass as a
    // stored one.
    EXPECT_EQ(reopened->GetInt("Level_d_int", -1), 4);
    EXPECT_EQ(reopened->GetFloat("PlayerCoins_d_float", -1.0f), 12.5f);
    EXPECT_EQ(reopened->GetInt("Theme_d_int", -1), 2);
    EXPECT_EQ(reopened->GetInt("LevelCount_d_int", -1), 9);
    // Closes the store before its directory is deleted.
    reopened.reset();
    std::filesystem::remove_all(dir);
}
