#include "core/data/DataContainer.h"

#include "core/data/IDataManager.h"
#include "core/data/IPrefsManager.h"

namespace Nimbra {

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

int DataContainer::Level() const { return _dataManager.DefaultPrefsManager()->GetInt(PrefsKey::Level_d_int, 0); }
void DataContainer::SetLevel(int value) { _dataManager.DefaultPrefsManager()->SetInt(PrefsKey::Level_d_int, value); }

float DataContainer::PlayerCoins() const
{
    return _dataManager.DefaultPrefsManager()->GetFloat(PrefsKey::PlayerCoins_d_float, 0.0f);
}
void DataContainer::SetPlayerCoins(float value)
{
    _dataManager.DefaultPrefsManager()->SetFloat(PrefsKey::PlayerCoins_d_float, value);
}

int DataContainer::PlayerTheme() const { return _dataManager.DefaultPrefsManager()->GetInt(PrefsKey::Theme_d_int, 0); }
void DataContainer::SetPlayerTheme(int value)
{
    _dataManager.DefaultPrefsManager()->SetInt(PrefsKey::Theme_d_int, value);
}

int DataContainer::LevelCount() const
{
    return _dataManager.DefaultPrefsManager()->GetInt(PrefsKey::LevelCount_d_int, 0);
}
void DataContainer::SetLevelCount(int value)
{
    _dataManager.DefaultPrefsManager()->SetInt(PrefsKey::LevelCount_d_int, value);
}

} // namespace Nimbra
