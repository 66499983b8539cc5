#pragma once

#include "core/data/PrefsKey.h"

namespace Nimbra {

class IDataManager;

/// One typed property per stored value. Every get reads the store and every set writes it, always
/// through the service's default manager.
///
/// Progress (level, levels started, coins, theme) is a count from 0 to MaxCount. A stored value outside
/// that (negative, not a number, or past it: a file edited or damaged) is reset to 0 with a warning
/// naming its key when read; a set past the ends is held at them, so adding to a count never overflows.
class DataContainer {
public:
    /// Far past any player's progress, and below 2^24, so a count converts to float and back exactly
    /// and a few steps more never overflow an int.
    static constexpr int MaxCount = 10'000'000;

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
    int Count(PrefsKey key) const;
    void SetCount(PrefsKey key, int value);

    IDataManager& _dataManager;
};

} // namespace Nimbra
