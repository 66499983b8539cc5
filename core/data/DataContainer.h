#pragma once

namespace Nimbra {

class IDataManager;

/// One typed property per stored value. Every get reads the store and every set writes it, always
/// through the service's default manager.
class DataContainer {
public:
    /// dataManager must outlive the container (the service owns it).
    explicit DataContainer(IDataManager& dataManager);

    /// Key MasterVolume_d_float; 0 when never stored.
    float MasterVolume() const;
    void SetMasterVolume(float value);
    /// Key MusicVolume_d_float.
    float MusicVolume() const;
    void SetMusicVolume(float value);
    /// Key Level_d_int: levels won.
    int Level() const;
    void SetLevel(int value);
    /// Key PlayerCoins_d_float.
    float PlayerCoins() const;
    void SetPlayerCoins(float value);
    /// Key Theme_d_int.
    int PlayerTheme() const;
    void SetPlayerTheme(int value);
    /// Key LevelCount_d_int: levels started.
    int LevelCount() const;
    void SetLevelCount(int value);

private:
    IDataManager& _dataManager;
};

} // namespace Nimbra
