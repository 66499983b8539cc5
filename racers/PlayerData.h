#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Game {

/// The player's stored progress: levels won, coins, colour theme and levels started. The values live
/// in the preference service; every get reads the store and every set writes it at once, so game code
/// reads them through the static properties without holding the component. The component itself is
/// placed in the game scene for the coins a finished level earns.
class PlayerData : public Engine::Component {
public:
    /// The last created one; it does not survive scene switches.
    static PlayerData* Instance() { return _instance.Get(); }

    /// Levels won, from 0 (screens and analytics show Level + 1).
    static int Level();
    static void SetLevel(int value);
    /// May hold fractions: bonus multipliers need not be whole.
    static float Coins();
    /// Raises OnCoinsScoreChanged after writing, also when the value is the same.
    static void SetCoins(float value);
    /// An ever-growing index; readers take it modulo their number of themes.
    static int Theme();
    static void SetTheme(int value);
    /// Levels started, won or lost.
    static int LevelCount();
    static void SetLevelCount(int value);

    /// Raised after every change of Coins; process-wide, callbacks stay until removed.
    static Engine::Event<>& OnCoinsScoreChanged() { return _onCoinsScoreChanged; }

    /// Credits a finished level: Coins += coins per win × mult (product first, in float arithmetic).
    void AddFinishCoins(float mult);

    /// The coins of a finished level before the bonus multiplier; 10 unless the scene says otherwise.
    float CoinsDefaultForWin() const { return _coinsDefaultForWin; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    float _coinsDefaultForWin = 10.0f;

    static inline Engine::Handle<PlayerData> _instance;
    static inline Engine::Event<> _onCoinsScoreChanged;
};

} // namespace Game
