/*
 * Writes a value in plain form beside a digest and the index of the salt used, and hands it out
 * again only when a freshly computed digest matches the stored one. The setters store the value
 * and then call SaveEncryption; the getters read the value and then call CheckEncryption. Both
 * sides build the hashed text the same way, so a change to ValueText, CheckSource or the type
 * words makes digests already stored fail.
 */
#include "core/data/EncryptedPrefs.h"

#include "core/data/EncryptedPrefsSettings.h"
#include "core/data/NumberText.h"
#include "engine/core/Random.h"
#include "engine/digest/Md5.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace Nimbra {
namespace {

Engine::PrefsStore& Store() { return Engine::PrefsStore::Current(); }

} // namespace

// The salts are copied here, so a later EncryptedPrefsSettings::SetInstance does not reach a
// manager that already exists.
EncryptedPrefs::EncryptedPrefs(std::shared_ptr<IJsonConverter> jsonConverter)
    : _privateKey(EncryptedPrefsSettings::Instance().privateKey),
      _keys(EncryptedPrefsSettings::Instance().keys),
      _jsonConverter(std::move(jsonConverter))
{
}

std::string EncryptedPrefs::ValueText(int value) { return std::to_string(value); }

std::string EncryptedPrefs::ValueText(float value)
{
    // 0.5 scales to 500 and gives "500". Floor rounds towards minus infinity, so -0.0015 scales to
    // about -1.5 and gives "-2".
    const float scaled = value * 1000.0f;
    return NumberText::General(std::floor(scaled));
}

// Int 42 with index 3 gives "int_", the private key, "_", the fourth salt and "_42". The type word
// keeps an int 5 and a string "5" from sharing a digest. The index is not checked here, so both
// callers bring it into range first.
std::string EncryptedPrefs::CheckSource(std::string_view type, int keyIndex, std::string_view valueText) const
{
    std::string source;
    source.append(type).append("_").append(_privateKey).append("_");
    source.append(_keys[static_cast<std::size_t>(keyIndex)]).append("_").append(valueText);
    return source;
}

void EncryptedPrefs::SaveEncryption(const std::string& name, std::string_view type, std::string_view valueText)
{
    // There must be at least one salt, or the upper bound of the clamp would fall below its lower
    // one; the settings' shape check demands ten. With ten, a random 0.37 gives 3.7 and so index
    // 3.
    const int count = static_cast<int>(_keys.size());
    // Value() may return exactly 1, which would index one past the last salt.
    const int index = std::clamp(static_cast<int>(std::floor(Engine::Random::Value() * count)), 0, count - 1);
    Store().SetString(name + CheckSuffix, Engine::Md5Hex(CheckSource(type, index, valueText)));
    Store().SetInt(name + UsedKeySuffix, index);
}

bool EncryptedPrefs::CheckEncryption(const std::string& name, std::string_view type, std::string_view valueText) const
{
    const int index = Store().GetInt(name + UsedKeySuffix, 0);
    // The index comes from the store and can be any int; a negative one would turn into a huge
    // subscript in CheckSource.
    if (index < 0 || index >= static_cast<int>(_keys.size())) {
        return false;
    }
    const std::string checkKey = name + CheckSuffix;
    // A value written by the plain manager has no check entry and reads as the default here.
    if (!Store().HasKey(checkKey)) {
        return false;
    }
    const std::string expected = Engine::Md5Hex(CheckSource(type, index, valueText));
    // No digest (a crypto library without MD5) must not make every value pass.
    return !expected.empty() && Store().GetString(checkKey, "") == expected;
}

int EncryptedPrefs::GetInt(PrefsKey key) { return GetInt(key, 0); }

int EncryptedPrefs::GetInt(PrefsKey key, int defaultValue)
{
    const std::string name = ToString(key);
    // The store's fallback is 0, not defaultValue: a key with no entries fails the check, and that
    // is what selects defaultValue.
    const int value = Store().GetInt(name, 0);
    return CheckEncryption(name, "int", ValueText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetInt(PrefsKey key, int value)
{
    const std::string name = ToString(key);
    Store().SetInt(name, value);
    SaveEncryption(name, "int", ValueText(value));
}

float EncryptedPrefs::GetFloat(PrefsKey key) { return GetFloat(key, 0.0f); }

float EncryptedPrefs::GetFloat(PrefsKey key, float defaultValue)
{
    const std::string name = ToString(key);
    const float value = Store().GetFloat(name, 0.0f);
    return CheckEncryption(name, "float", ValueText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetFloat(PrefsKey key, float value)
{
    const std::string name = ToString(key);
    Store().SetFloat(name, value);
    SaveEncryption(name, "float", ValueText(value));
}

std::string EncryptedPrefs::GetString(PrefsKey key) { return GetString(key, ""); }

std::string EncryptedPrefs::GetString(PrefsKey key, std::string_view defaultValue)
{
    const std::string name = ToString(key);
    std::string value = Store().GetString(name, "");
    return CheckEncryption(name, "string", value) ? value : std::string(defaultValue);
}

void EncryptedPrefs::SetString(PrefsKey key, std::string_view value)
{
    const std::string name = ToString(key);
    Store().SetString(name, value);
    SaveEncryption(name, "string", value);
}

bool EncryptedPrefs::HasKey(PrefsKey key) { return Store().HasKey(ToString(key)); }

void EncryptedPrefs::DeleteKey(PrefsKey key)
{
    const std::string name = ToString(key);
    Store().DeleteKey(name);
    Store().DeleteKey(name + CheckSuffix);
    Store().DeleteKey(name + UsedKeySuffix);
}

void EncryptedPrefs::Clear() { Store().DeleteAll(); }

bool EncryptedPrefs::RunConversion(const std::function<void()>& conversion)
{
    // A converter exception passes straight through, so Get's branch for an empty record is not
    // taken with this manager.
    conversion();
    return true;
}

} // namespace Nimbra
