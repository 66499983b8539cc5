/*
 * Reads and writes preference values in the engine's current store under the text ToString gives
 * for the key, adding nothing to them. Ints, floats and strings go straight to the store together
 * with the fallback it should use. Records come in through the base class templates, which turn
 * them into JSON with the converter held here and keep that text in the string slot.
 */
#include "core/data/DefaultPrefsManager.h"

#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"

#include <exception>

namespace Nimbra {
namespace {

// Asks for the current store on each call instead of holding a reference, so a manager uses
// whichever store Current() returns at that moment.
Engine::PrefsStore& Store() { return Engine::PrefsStore::Current(); }

} // namespace

DefaultPrefsManager::DefaultPrefsManager(std::shared_ptr<IJsonConverter> jsonConverter)
    : _jsonConverter(std::move(jsonConverter))
{
}

int DefaultPrefsManager::GetInt(PrefsKey key) { return Store().GetInt(ToString(key), 0); }
int DefaultPrefsManager::GetInt(PrefsKey key, int defaultValue) { return Store().GetInt(ToString(key), defaultValue); }
void DefaultPrefsManager::SetInt(PrefsKey key, int value) { Store().SetInt(ToString(key), value); }

float DefaultPrefsManager::GetFloat(PrefsKey key) { return Store().GetFloat(ToString(key), 0.0f); }
float DefaultPrefsManager::GetFloat(PrefsKey key, float defaultValue)
{
    return Store().GetFloat(ToString(key), defaultValue);
}
void DefaultPrefsManager::SetFloat(PrefsKey key, float value) { Store().SetFloat(ToString(key), value); }

std::string DefaultPrefsManager::GetString(PrefsKey key) { return Store().GetString(ToString(key), ""); }
std::string DefaultPrefsManager::GetString(PrefsKey key, std::string_view defaultValue)
{
    return Store().GetString(ToString(key), defaultValue);
}
void DefaultPrefsManager::SetString(PrefsKey key, std::string_view value) { Store().SetString(ToString(key), value); }

bool DefaultPrefsManager::HasKey(PrefsKey key) { return Store().HasKey(ToString(key)); }
void DefaultPrefsManager::DeleteKey(PrefsKey key) { Store().DeleteKey(ToString(key)); }
void DefaultPrefsManager::Clear() { Store().DeleteAll(); }

// False makes the base class Get return T{}. An exception not derived from std::exception would
// still reach Get's caller.
bool DefaultPrefsManager::RunConversion(const std::function<void()>& conversion)
{
    try {
        conversion();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        return false;
    }
}

} // namespace Nimbra
