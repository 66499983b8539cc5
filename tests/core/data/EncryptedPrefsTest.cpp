/*
 * Checks preferences that store a value as it is, together with a salt index and an MD5 check
 * text, and that read back the caller's default when the three do not agree. A write picks one of
 * ten salts and digests type word, private key, salt and value text; a read has to reproduce that
 * digest from the stored entries and the current settings. The tests compute the expected check on
 * their own and alter store entries or settings between write and read. Store and settings are
 * process-wide, so the fixture resets both around each test.
 */
#include "support/TempContent.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"
#include "core/data/DefaultPrefsManager.h"
#include "core/data/EncryptedPrefs.h"
#include "core/data/EncryptedPrefsSettings.h"
#include "core/data/HostJsonConverter.h"
#include "engine/digest/Md5.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using Nimbra::EncryptedPrefs;
using Nimbra::EncryptedPrefsSettings;
using Nimbra::PrefsKey;

namespace {

// These must equal the stored names of the PrefsKey values used below, because the tests reach the
// raw entries and their suffixed companions through them.
const std::string Coins = "PlayerCoins_d_float";
const std::string Level = "Level_d_int";

class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
        // Clearing the instance makes the next Instance() call choose the salts anew, so settings
        // from an earlier test cannot leak in.
        EncryptedPrefsSettings::SetInstance(nullptr);
    }
    void TearDown() override
    {
        Engine::PrefsStore::SetCurrent(nullptr);
        EncryptedPrefsSettings::SetInstance(nullptr);
    }

    Engine::PrefsStore& Store() { return Engine::PrefsStore::Current(); }

    /// The check text the stored salt index and the given settings give for a value text.
    std::string ExpectedCheck(const std::string& name, const std::string& type, const std::string& valueText,
                              const EncryptedPrefsSettings& salts)
    {
        // The salt in use is read back from the store, so the expected check does not depend on
        // which one the write picked. A missing entry gives -1 and fails the range check; at()
        // below then throws rather than reading outside the vector.
        int index = Store().GetInt(name + EncryptedPrefs::UsedKeySuffix, -1);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 10);
        // For 1.23456f this digests "float_", the private key, "_", the chosen salt and "_1234".
        // The order and the underscores must match the production text exactly, or no stored check
        // would compare equal.
        return Engine::Md5Hex(type + "_" + salts.privateKey + "_" + salts.keys.at(index) + "_" + valueText);
    }

    std::shared_ptr<Nimbra::IJsonConverter> converter = std::make_shared<Nimbra::HostJsonConverter>();
};

} // namespace

// The value is multiplied by 1000, floored and printed with at most seven significant digits.
// 1.23456 becomes 1234.56 and then "1234"; 12345.678 becomes 12345678, which has eight digits and
// so turns into "1.234568E+07". Values within the same thousandth share one text, and so one check
// for a given salt.
TEST(EncryptedPrefsValueText, FloatsAreThousandthsRoundedDownInTheSevenDigitGeneralFormat)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.23456f, "1234"},
        {-1.23456f, "-1235"}, // floor goes towards minus infinity
        {0.0009f, "0"},
        {-0.0001f, "-1"},
        {2.0f, "2000"},
        {9999.999f, "9999999"},
        {12345.678f, "1.234568E+07"},
        {20000.0f, "2E+07"},
        {-20000.0f, "-2E+07"},
        {1.0e30f, "1E+33"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptedPrefs::ValueText(c.value), c.text) << c.value;
    }
    // Ints are written out in full without scaling, so even the smallest int keeps all its digits.
    EXPECT_EQ(EncryptedPrefs::ValueText(-42), "-42");
    EXPECT_EQ(EncryptedPrefs::ValueText(std::numeric_limits<int>::min()), "-2147483648");
}

TEST_F(EncryptedPrefsTest, CheckIsTheDigestOfTypePrivateKeySaltAndValueTextWithoutTheKeyName)
{
    EncryptedPrefs prefs(converter);
    prefs.SetFloat(PrefsKey::PlayerCoins_d_float, 1.23456f);
    const auto& salts = EncryptedPrefsSettings::Instance();
    EXPECT_EQ(salts.privateKey, EncryptedPrefsSettings::BuiltInPrivateKey);
    EXPECT_EQ(Store().GetString(Coins + EncryptedPrefs::CheckSuffix), ExpectedCheck(Coins, "float", "1234", salts));
    // The stored float keeps its full precision; just the check text is cut to thousandths.
    EXPECT_EQ(Store().GetFloat(Coins, -1.0f), 1.23456f);
    // The default differs from the written value, so getting 1.23456f back proves that the check
    // passed.
    EXPECT_EQ(prefs.GetFloat(PrefsKey::PlayerCoins_d_float, 7.0f), 1.23456f);

    prefs.SetInt(PrefsKey::Level_d_int, -12);
    EXPECT_EQ(Store().GetString(Level + EncryptedPrefs::CheckSuffix), ExpectedCheck(Level, "int", "-12", salts));
    EXPECT_EQ(prefs.GetInt(PrefsKey::Level_d_int, 5), -12);

    // The type word follows the method called, not the key's name, so a string can be checked
    // under a key that ends in "int".
    prefs.SetString(PrefsKey::Theme_d_int, "blue");
    EXPECT_EQ(prefs.GetString(PrefsKey::Theme_d_int, "none"), "blue");
    // Three values with three entries each: the value, its check text and its salt index.
    EXPECT_EQ(Store().Keys().size(), 9u);
}

TEST_F(EncryptedPrefsTest, ValueChangedOrUncheckedReadsAsTheCallersDefault)
{
    EncryptedPrefs prefs(converter);
    // The alterations are plain function pointers; their lambdas can use Coins without capturing
    // because it has namespace scope.
    struct Case {
        const char* what;
        void (*tamper)(Engine::PrefsStore&);
    };
    const Case cases[] = {
        {"value changed outside", [](Engine::PrefsStore& s) { s.SetFloat(Coins, 2.0f); }},
        {"check entry missing", [](Engine::PrefsStore& s) { s.DeleteKey(Coins + EncryptedPrefs::CheckSuffix); }},
        {"check entry altered", [](Engine::PrefsStore& s) { s.SetString(Coins + EncryptedPrefs::CheckSuffix, "0"); }},
        {"salt index too high", [](Engine::PrefsStore& s) { s.SetInt(Coins + EncryptedPrefs::UsedKeySuffix, 10); }},
        {"salt index negative", [](Engine::PrefsStore& s) { s.SetInt(Coins + EncryptedPrefs::UsedKeySuffix, -1); }},
    };
    for (const Case& c : cases) {
        // Writing again restores all three entries, so each case starts from a valid state
        // whatever the previous one changed.
        prefs.SetFloat(PrefsKey::PlayerCoins_d_float, 3.5f);
        ASSERT_EQ(prefs.GetFloat(PrefsKey::PlayerCoins_d_float, 7.0f), 3.5f) << c.what;
        Engine::LogCapture log;
        c.tamper(Store());
        EXPECT_EQ(prefs.GetFloat(PrefsKey::PlayerCoins_d_float, 7.0f), 7.0f) << c.what;
        // Without a default argument a failed check reads as 0.
        EXPECT_EQ(prefs.GetFloat(PrefsKey::PlayerCoins_d_float), 0.0f) << c.what;
        // HasKey() does not depend on the check: the value entry is still there, although its
        // value is refused.
        EXPECT_TRUE(prefs.HasKey(PrefsKey::PlayerCoins_d_float)) << c.what;
        EXPECT_TRUE(log.Lines().empty()) << c.what; // silent, and nothing repaired
    }
}

TEST_F(EncryptedPrefsTest, PlainValueOrAnotherTypeWordFailsTheCheck)
{
    EncryptedPrefs prefs(converter);
    Nimbra::DefaultPrefsManager plain(converter);
    // The plain manager writes the value without check or salt index, so the checked read has
    // nothing to verify and gives 9.
    plain.SetInt(PrefsKey::Level_d_int, 4);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Level_d_int, 9), 9);

    // Zero is chosen because its value text is "0" both as int and as float, which leaves the type
    // word as the difference between the two digests.
    prefs.SetInt(PrefsKey::Level_d_int, 0);
    EXPECT_EQ(prefs.GetInt(PrefsKey::Level_d_int, 9), 0);
    // "int_..._0" is checked, "float_..._0" is not.
    EXPECT_EQ(prefs.GetFloat(PrefsKey::Level_d_int, 9.0f), 9.0f);
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesTheValueAndBothCompanions)
{
    EncryptedPrefs prefs(converter);
    prefs.SetInt(PrefsKey::Level_d_int, 3);
    prefs.SetInt(PrefsKey::Theme_d_int, 1);
    prefs.DeleteKey(PrefsKey::Level_d_int);
    EXPECT_FALSE(prefs.HasKey(PrefsKey::Level_d_int));
    // Theme's three entries must remain, so the deletion goes by the exact key and its suffixes.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"Theme_d_int", "Theme_d_int_encryption_check",
                                                        "Theme_d_int_used_key"}));
}

TEST_F(EncryptedPrefsTest, SaltsComeFromTheSettingsAssetWhenContentSuppliesOne)
{
    // The fixture does not register types, and the settings asset is created through its "type"
    // name, so this has to come before the asset is first read.
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    TestSupport::TempContent content(std::map<std::string, std::string>{{"settings/EncryptedPrefsSettings.json", R"({
        "type": "Nimbra.EncryptedPrefsSettings", "privateKey": "ABCDEFGHIJ0123456789",
        "keys": ["aaaaaaa0", "aaaaaaa1", "aaaaaaa2", "aaaaaaa3", "aaaaaaa4",
                 "aaaaaaa5", "aaaaaaa6", "aaaaaaa7", "aaaaaaa8", "aaaaaaa9"] })"}});
    // SetUp cleared the instance, so this first access loads the asset from the content above. The
    // reference is last used before SetInstance replaces the settings further down.
    const auto& salts = EncryptedPrefsSettings::Instance();
    ASSERT_EQ(salts.privateKey, "ABCDEFGHIJ0123456789");

    EncryptedPrefs prefs(converter);
    prefs.SetInt(PrefsKey::Level_d_int, 8);
    EXPECT_EQ(Store().GetString(Level + EncryptedPrefs::CheckSuffix), ExpectedCheck(Level, "int", "8", salts));
    EXPECT_EQ(prefs.GetInt(PrefsKey::Level_d_int, 0), 8);

    // A value checked with other salts no longer passes.
    EncryptedPrefsSettings::SetInstance(std::make_shared<EncryptedPrefsSettings>());
    // The stored 8 is untouched, but its digest was made with the asset's private key and salts,
    // so the read gives -1.
    EXPECT_EQ(EncryptedPrefs(converter).GetInt(PrefsKey::Level_d_int, -1), -1);
}

TEST_F(EncryptedPrefsTest, IllFormedSaltsFallBackToTheBuiltInOnesWithAnError)
{
    struct Case {
        const char* what;
        std::string privateKey;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> builtInKeys(std::begin(EncryptedPrefsSettings::BuiltInKeys),
                                               std::end(EncryptedPrefsSettings::BuiltInKeys));
    std::vector<std::string> nineKeys = builtInKeys;
    // Ten salts are required because the stored index runs from 0 to 9.
    nineKeys.pop_back();
    std::vector<std::string> oddKey = builtInKeys;
    // The underscore separates the parts of the digested text, so a salt that contains one is
    // refused. The text has eight characters, like the accepted salts of the asset test, so its
    // length is not what fails.
    oddKey[3] = "with_und";
    // Each row spoils one thing and keeps the other setting built in, so the error can be traced
    // to that single rule.
    const Case cases[] = {
        {"short private key", "short", builtInKeys},
        {"nine keys", EncryptedPrefsSettings::BuiltInPrivateKey, nineKeys},
        {"key with an underscore", EncryptedPrefsSettings::BuiltInPrivateKey, oddKey},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<EncryptedPrefsSettings>();
        settings->privateKey = c.privateKey;
        settings->keys = c.keys;
        Engine::LogCapture log;
        // Settings are checked when they are installed: the error is expected before Instance() is
        // called, and the object given is left out of use in favour of the built-in salts.
        EncryptedPrefsSettings::SetInstance(settings);
        EXPECT_TRUE(log.Contains(Engine::Log::Level::Error, "ill-formed")) << c.what;
        EXPECT_EQ(EncryptedPrefsSettings::Instance().privateKey, EncryptedPrefsSettings::BuiltInPrivateKey) << c.what;
        EXPECT_EQ(EncryptedPrefsSettings::Instance().keys, builtInKeys) << c.what;
    }
}
