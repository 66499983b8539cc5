/*
 * Sends a nested record through the JSON converter and both prefs managers, over a store held in
 * memory. A record's Fields method names its members one by one, and that order is the order of
 * the JSON text. The two managers agree on whole and on absent records but part ways on broken
 * text, which one logs and the other throws on. One test goes past the managers to the store
 * itself to change what was saved.
 */
#include "core/data/DefaultPrefsManager.h"
#include "core/data/EncryptedPrefs.h"
#include "core/data/HostJsonConverter.h"
#include "engine/content/FieldVisitor.h"
#include "engine/json/JsonError.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Nimbra::PrefsKey;

namespace {

enum class Difficulty { Easy, Hard };

} // namespace

// The listed names are what JSON holds: Hard is written as "Hard", and a name outside the list,
// such as "Medium", makes the record broken.
SPIREL_ENUM_NAMES(Difficulty, Easy, Hard)

namespace {

struct Best {
    int level = 0;
    float seconds = 0.0f;
    void Fields(Engine::FieldVisitor& v)
    {
        v.Field("level", level);
        v.Field("seconds", seconds);
    }
    bool operator==(const Best&) const = default;
};

struct Profile {
    std::string name;
    bool tutorialSeen = false;
    Difficulty difficulty = Difficulty::Easy;
    Engine::Vec3 lastPosition;
    std::vector<int> marks;
    Best best;
    void Fields(Engine::FieldVisitor& v)
    {
        v.Field("name", name);
        v.Field("tutorialSeen", tutorialSeen);
        v.Field("difficulty", difficulty);
        v.Field("lastPosition", lastPosition);
        v.Field("marks", marks);
        v.Field("best", best);
    }
    // Floats are compared exactly, which works because Sample uses values that binary floats hold
    // without rounding. A new member belongs here as well as in Fields, or its loss in a round
    // trip would go unnoticed.
    bool operator==(const Profile& o) const
    {
        return name == o.name && tutorialSeen == o.tutorialSeen && difficulty == o.difficulty &&
               lastPosition.x == o.lastPosition.x && lastPosition.y == o.lastPosition.y &&
               lastPosition.z == o.lastPosition.z && marks == o.marks && best == o.best;
    }
};

// Every member differs from its default, so one that is dropped on the way shows up. The quotes in
// the name force escaping.
Profile Sample()
{
    Profile p;
    p.name = "Ada \"the\" racer";
    p.tutorialSeen = true;
    p.difficulty = Difficulty::Hard;
    p.lastPosition = {1.5f, -2.0f, 0.25f};
    p.marks = {3, 1, 4};
    p.best = {7, 41.5f};
    return p;
}

const PrefsKey Key = PrefsKey::Theme_d_int;
// Has to match the name under which the managers store Key, since one test reads the store
// directly.
const char* KeyName = "Theme_d_int";

class PrefsRecordTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory()); }
    void TearDown() override { Engine::PrefsStore::SetCurrent(nullptr); }

    // Declared above the managers because members are initialised in this order and both are built
    // from it.
    std::shared_ptr<Nimbra::IJsonConverter> converter = std::make_shared<Nimbra::HostJsonConverter>();
    Nimbra::DefaultPrefsManager plain{converter};
    Nimbra::EncryptedPrefs checked{converter};
};

} // namespace

TEST_F(PrefsRecordTest, RecordIsOneCompactObjectOfItsFieldsAndReadsBackWhole)
{
    EXPECT_EQ(converter->Serialize(Sample()),
              R"({"name":"Ada \"the\" racer","tutorialSeen":true,"difficulty":"Hard","lastPosition":[1.5,-2.0,0.25],)"
              R"("marks":[3,1,4],"best":{"level":7,"seconds":41.5}})");
    for (Nimbra::IPrefsManager* manager : {static_cast<Nimbra::IPrefsManager*>(&plain), static_cast<Nimbra::IPrefsManager*>(&checked)}) {
        manager->Set(Key, Sample());
        EXPECT_EQ(manager->Get<Profile>(Key), Sample());
        EXPECT_EQ(manager->Get<Profile>(Key, Profile{}), Sample());
        manager->DeleteKey(Key);
        Profile fallback;
        fallback.name = "fallback";
        EXPECT_EQ(manager->Get<Profile>(Key, fallback), fallback);
    }
}

TEST_F(PrefsRecordTest, BrokenRecordIsLoggedAndEmptyWithThePlainManagerButReachesTheCallerWithTheChecked)
{
    // In order: a number where a string belongs, a missing closing brace, an array instead of an
    // object, and an unlisted enum name.
    const char* broken[] = {R"({"name": 5})", R"({"name": "x")", R"([1, 2])", R"({"difficulty": "Medium"})"};
    Profile fallback;
    fallback.name = "fallback";
    for (const char* text : broken) {
        plain.SetString(Key, text);
        // Starts after the write, so the two lines expected below are one error from each Get.
        Engine::LogCapture log;
        EXPECT_EQ(plain.Get<Profile>(Key), Profile{}) << text;
        // A stored but broken record gives an empty one, not the default.
        EXPECT_EQ(plain.Get<Profile>(Key, fallback), Profile{}) << text;
        EXPECT_EQ(log.Lines().size(), 2u) << text;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.level, Engine::Log::Level::Error) << text;
        }

        checked.SetString(Key, text);
        EXPECT_ANY_THROW(checked.Get<Profile>(Key)) << text;
        EXPECT_ANY_THROW(checked.Get<Profile>(Key, fallback)) << text;
    }
}

TEST_F(PrefsRecordTest, CheckedRecordEditedOutsideReadsAsTheDefault)
{
    checked.Set(Key, Sample());
    std::string text = Engine::PrefsStore::Current().GetString(KeyName);
    // The name must be readable in the stored text: if it were not found, replace would throw
    // std::out_of_range.
    text.replace(text.find("Ada"), 3, "Bob");
    Engine::PrefsStore::Current().SetString(KeyName, text);
    Profile fallback;
    fallback.name = "fallback";
    EXPECT_EQ(checked.Get<Profile>(Key, fallback), fallback);
}
