#pragma once

#include "core/data/DataContainer.h"
#include "core/data/IDataManager.h"
#include "core/data/IJsonConverter.h"
#include "core/data/IPrefsManager.h"
#include "core/data/PrefsKey.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Nimbra {

/// The preference service: owns the JSON converter, the plain and the checksummed manager, the map
/// from each key to the manager its name selects, and the data container game code reads through.
/// One per run, created by the boot; a second one removes its object at the end of the frame.
class DataManager : public Engine::Component, public IDataManager {
public:
    /// The manager names ParseKeyString hands out and GetManager takes.
    static constexpr const char* EncryptedManagerName = "_dataManager.EncryptedPrefsManager";
    static constexpr const char* DefaultManagerName = "_dataManager.DefaultPrefsManager";

    /// The live service, or null before the boot.
    static IDataManager* Instance();

    /// Splits a key name "<property>_<manager>_<type>" (or "<property>_<type>", which selects the plain
    /// manager). False for a name without an underscore, one ending in an underscore or one with more
    /// than two; the outputs are cleared first and may be partly filled on failure.
    static bool ParseKeyString(std::string_view keyEnumName, std::string& propertyName, std::string& type,
                               std::string& prefsManagerName);
    /// The live service's manager of that name, or a fresh one on a fresh converter when the service
    /// (or its manager) does not exist yet; null for any other name.
    static std::shared_ptr<IPrefsManager> GetManager(std::string_view prefsManager);
    /// The manager registered for the key at creation; null for a key whose name did not parse.
    IPrefsManager* GetManager(PrefsKey prefsKey) const;
    /// A key's stored value as text for tools that list stored values; json tells that the text is a
    /// record. False when the key's name does not parse.
    static bool GetKeyValue(PrefsKey prefsKey, std::string& value, bool& json);

    IJsonConverter* DefaultJsonConverter() const { return _defaultJsonConverter.get(); }
    IPrefsManager* EncryptedPrefsManager() const override { return _encryptedPrefsManager.get(); }
    IPrefsManager* DefaultPrefsManager() const override { return _defaultPrefsManager.get(); }
    Nimbra::DataContainer* DataContainer() const override { return _dataContainer.get(); }

    /// What creation does for each key: parse its name and register the manager it selects, logging
    /// "Failed to parse key <name>!" or "Key's manager not found!" as an error instead. Public for
    /// tools and tests that register a key by name.
    void RegisterKeyManager(PrefsKey key, std::string_view keyEnumName);

protected:
    void Awake() override;

private:
    std::shared_ptr<IJsonConverter> _defaultJsonConverter;
    std::shared_ptr<IPrefsManager> _encryptedPrefsManager;
    std::shared_ptr<IPrefsManager> _defaultPrefsManager;
    std::unique_ptr<Nimbra::DataContainer> _dataContainer;
    std::map<PrefsKey, std::shared_ptr<IPrefsManager>> _keyManagers;
};

} // namespace Nimbra
