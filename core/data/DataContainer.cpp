/*
 * Turns typed getters and setters into reads and writes of the default prefs manager, holding no
 * values of its own. Volumes pass through unchecked, while progress values are kept within
 * 0..MaxCount on both sides: getters repair a bad stored value and setters clamp a new one. The
 * whole-number properties share Count and SetCount; coins repeat the same rule for floats.
 */
#include "core/data/DataContainer.h"

#include "core/data/IDataManager.h"
#include "core/data/IPrefsManager.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Nimbra {
namespace {

void WarnReset(PrefsKey key, const std::string& value)
{
    Engine::Log::Warning("Stored " + ToString(key) + " is " + value + ", outside 0.." +
                         std::to_string(DataContainer::MaxCount) + "; reset to 0");
}

} // namespace

// Only the reference is stored; the default manager is looked up on each call, so it must exist by
// the first get or set.
DataContainer::DataContainer(IDataManager& dataManager) : _dataManager(dataManager) {}

float DataContainer::MasterVolume() const
{
    return _dataManager.DefaultPrefsManager()->GetFloat(PrefsKey::MasterVolume_d_float, 0.0f);
}
void DataContainer::SetMasterVolume(float value)
{
    _dataManager.DefaultPrefsManager()->SetFloat(PrefsKey::MasterVolume_d_float, value);
}

float DataContainer::MusicVolume() const
{
    return _dataManager.DefaultPrefsManager()->GetFloat(PrefsKey::MusicVolume_d_float, 0.0f);
}
void DataContainer::SetMusicVolume(float value)
{
    _dataManager.DefaultPrefsManager()->SetFloat(PrefsKey::MusicVolume_d_float, value);
}

int DataContainer::Count(PrefsKey key) const
{
    // A getter may write: a stored -5 is logged, replaced by 0 in the store and returned as 0, so
    // the next read finds 0 and does not warn again.
    const int value = _dataManager.DefaultPrefsManager()->GetInt(key, 0);
    if (value >= 0 && value <= MaxCount)
        return value;
    WarnReset(key, std::to_string(value));
    _dataManager.DefaultPrefsManager()->SetInt(key, 0);
    return 0;
}
void DataContainer::SetCount(PrefsKey key, int value)
{
    // Setting 10,000,001 stores 10,000,000 and setting -1 stores 0, both without a warning.
    _dataManager.DefaultPrefsManager()->SetInt(key, std::clamp(value, 0, MaxCount));
}

int DataContainer::Level() const { return Count(PrefsKey::Level_d_int); }
void DataContainer::SetLevel(int value) { SetCount(PrefsKey::Level_d_int, value); }

float DataContainer::PlayerCoins() const
{
    const float value = _dataManager.DefaultPrefsManager()->GetFloat(PrefsKey::PlayerCoins_d_float, 0.0f);
    if (value >= 0.0f && value <= static_cast<float>(MaxCount)) // false for NaN too
        return value;
    char text[32];
    // "%g" also prints NaN and infinities as readable text for the warning, and its short output
    // fits the buffer.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    WarnReset(PrefsKey::PlayerCoins_d_float, text);
    _dataManager.DefaultPrefsManager()->SetFloat(PrefsKey::PlayerCoins_d_float, 0.0f);
    return 0.0f;
}
void DataContainer::SetPlayerCoins(float value)
{
    // NaN is held at 0 as well: std::clamp would pass it through.
    const float held = value > 0.0f ? std::min(value, static_cast<float>(MaxCount)) : 0.0f;
    _dataManager.DefaultPrefsManager()->SetFloat(PrefsKey::PlayerCoins_d_float, held);
}

int DataContainer::PlayerTheme() const { return Count(PrefsKey::Theme_d_int); }
void DataContainer::SetPlayerTheme(int value) { SetCount(PrefsKey::Theme_d_int, value); }

int DataContainer::LevelCount() const { return Count(PrefsKey::LevelCount_d_int); }
void DataContainer::SetLevelCount(int value) { SetCount(PrefsKey::LevelCount_d_int, value); }

} // namespace Nimbra
