/*
 * Holds the texts mixed into the preference digests and settles which set a run uses. The first
 * Instance() call tries the settings asset, tests its shape with IsWellFormed and otherwise falls
 * back to the built-in texts. The outcome sits in one static pointer that later calls return and
 * that SetInstance replaces.
 */
#include "core/data/EncryptedPrefsSettings.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace Nimbra {

// The fallbacks use these texts without running IsWellFormed on them, so an edit has to keep the
// lengths by hand. A missing entry in the list would be a null pointer, from which the constructor
// cannot build a string.
const char* const EncryptedPrefsSettings::BuiltInPrivateKey = "q7Tv2lXm3YlE6bEa3HtC";
const char* const EncryptedPrefsSettings::BuiltInKeys[KeyCount] = {
    "a3F9kT2m", "Zp7Qw4Lx", "m8Rv1NcY", "T5gH2sJd", "k9Wb3XeP",
    "R4nM7uVz", "c6Ly8QtA", "H2dK5fGw", "x7Bp9SmE", "J3vT6rNq",
};

namespace {

bool Alphanumeric(const std::string& text, std::size_t length)
{
    // The lambda takes unsigned char because isalnum is undefined for negative values other than
    // EOF, which a plain char can hold.
    return text.size() == length &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

EncryptedPrefsSettings::EncryptedPrefsSettings()
    : privateKey(BuiltInPrivateKey), keys(std::begin(BuiltInKeys), std::end(BuiltInKeys))
{
}

const EncryptedPrefsSettings& EncryptedPrefsSettings::Instance()
{
    if (_instance) {
        return *_instance;
    }
    std::shared_ptr<EncryptedPrefsSettings> loaded;
    try {
        loaded = Engine::Resources::Load<EncryptedPrefsSettings>(ResourcesPath);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Cannot load the preference check settings, using the built-in ones: ") +
                           e.what());
    }
    std::string problem;
    if (loaded && !loaded->IsWellFormed(&problem)) {
        Engine::Log::Error("Preference check settings are ill-formed (" + problem + "), using the built-in ones");
        // Dropping the object sends an ill-formed asset down the same path as a missing one.
        loaded.reset();
    }
    _instance = loaded ? loaded : std::make_shared<EncryptedPrefsSettings>();
    return *_instance;
}

// The old object may be freed here, so a reference taken earlier from Instance() must not be used
// afterwards.
void EncryptedPrefsSettings::SetInstance(std::shared_ptr<EncryptedPrefsSettings> settings)
{
    std::string problem;
    if (settings && !settings->IsWellFormed(&problem)) {
        Engine::Log::Error("Preference check settings are ill-formed (" + problem + "), using the built-in ones");
        settings = std::make_shared<EncryptedPrefsSettings>();
    }
    _instance = std::move(settings);
}

bool EncryptedPrefsSettings::IsWellFormed(std::string* problem) const
{
    // Returns false in every case, so a check can record its text and leave in one statement; a
    // null problem skips the text.
    auto fail = [&](std::string text) {
        if (problem) {
            *problem = std::move(text);
        }
        return false;
    };
    if (!Alphanumeric(privateKey, PrivateKeyLength)) {
        return fail("privateKey must be 20 letters or digits");
    }
    if (keys.size() != KeyCount) {
        return fail("keys must hold exactly 10 texts");
    }
    for (const std::string& key : keys) {
        if (!Alphanumeric(key, KeyLength)) {
            return fail("each of keys must be 8 letters or digits");
        }
    }
    return true;
}

void EncryptedPrefsSettings::Fields(Engine::FieldVisitor& v)
{
    v.Field("privateKey", privateKey);
    v.Field("keys", keys);
}

} // namespace Nimbra
