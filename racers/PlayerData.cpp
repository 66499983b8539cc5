/*
 * Passes the player's progress on to a data container that is looked up again on every call. The
 * running preference service supplies it, or else a fallback container built on first need over
 * the same named managers. Changing the coins also raises an event, and the finish reward goes
 * through that same setter.
 */
#include "racers/PlayerData.h"

#include "core/data/DataContainer.h"
#include "core/data/DataManager.h"
#include "engine/content/FieldVisitor.h"
#include "engine/log/Log.h"

#include <memory>

namespace Game {
namespace {

// Stands in for the preference service when a scene runs without the boot (tools, tests of single
// components): the same managers on the same store, so nothing written is lost or faked.
class StoreOnlyDataManager final : public Nimbra::IDataManager {
public:
    Nimbra::IPrefsManager* EncryptedPrefsManager() const override { return _encrypted.get(); }
    Nimbra::IPrefsManager* DefaultPrefsManager() const override { return _default.get(); }
    Nimbra::DataContainer* DataContainer() const override { return &_container; }

private:
    std::shared_ptr<Nimbra::IPrefsManager> _encrypted = Nimbra::DataManager::GetManager(Nimbra::DataManager::EncryptedManagerName);
    std::shared_ptr<Nimbra::IPrefsManager> _default = Nimbra::DataManager::GetManager(Nimbra::DataManager::DefaultManagerName);
    // Declared last because it is built from *this: both managers above are set by then, should
    // the container ask for them. It is mutable because the const getter hands out a non-const
    // pointer.
    mutable Nimbra::DataContainer _container{*this};
};

Nimbra::DataContainer& Container()
{
    // Asked on every call, so a service that starts later takes over from the fallback.
    if (Nimbra::IDataManager* service = Nimbra::DataManager::Instance()) {
        return *service->DataContainer();
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Engine::Log::Warning("PlayerData: no preference service is running; progress goes straight to the "
                             "preference store");
    }
    static StoreOnlyDataManager fallback;
    return *fallback.DataContainer();
}

} // namespace

void PlayerData::Awake() { _instance = Engine::Handle<PlayerData>(this); }

void PlayerData::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_coinsDefaultForWin", _coinsDefaultForWin);
}

int PlayerData::Level() { return Container().Level(); }
void PlayerData::SetLevel(int value) { Container().SetLevel(value); }

float PlayerData::Coins() { return Container().PlayerCoins(); }
void PlayerData::SetCoins(float value)
{
    Container().SetPlayerCoins(value);
    // Raised after the write, so a listener that reads Coins gets the new amount.
    _onCoinsScoreChanged.Raise();
}

int PlayerData::Theme() { return Container().PlayerTheme(); }
void PlayerData::SetTheme(int value) { Container().SetPlayerTheme(value); }

int PlayerData::LevelCount() { return Container().LevelCount(); }
void PlayerData::SetLevelCount(int value) { Container().SetLevelCount(value); }

void PlayerData::AddFinishCoins(float mult)
{
    // With the default of 10 and a mult of 1.5 this earns 15, so 25 coins become 40.
    const float earned = _coinsDefaultForWin * mult;
    SetCoins(Coins() + earned);
}

} // namespace Game
