/*
 * Routes each stored key to a plain or an encrypted prefs manager, chosen from the key's own name.
 * ParseKeyString splits the name into property, type and manager; Awake uses the manager part to
 * fill the key map, and GetKeyValue uses the type part to pick a getter and list the value as
 * text. The static GetManager serves both, and also works when no service is alive.
 */
#include "core/data/DataManager.h"

#include "core/boot/ServiceInstance.h"
#include "core/data/DefaultPrefsManager.h"
#include "core/data/EncryptedPrefs.h"
#include "core/data/HostJsonConverter.h"
#include "core/data/NumberText.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace Nimbra {

IDataManager* DataManager::Instance() { return ServiceInstance<DataManager>::Get(); }

void DataManager::Awake()
{
    // A duplicate stops here, leaving its map and managers empty while its object waits to be
    // destroyed.
    if (!ServiceInstance<DataManager>::Claim(*this, DuplicateRemoval::Deferred)) {
        return;
    }
    _keyManagers.clear();
    for (PrefsKey key : AllPrefsKeys) {
        RegisterKeyManager(key, ToString(key));
    }
    // Made after the key map on purpose: GetManager found these still empty above and gave each key a
    // manager of its own, which behaves the same since managers hold nothing but their converter.
    _defaultJsonConverter = std::make_shared<HostJsonConverter>();
    _encryptedPrefsManager = std::make_shared<EncryptedPrefs>(_defaultJsonConverter);
    _defaultPrefsManager = std::make_shared<Nimbra::DefaultPrefsManager>(_defaultJsonConverter);
    // The container comes last because its getters and setters call back into this service for the
    // default manager.
    _dataContainer = std::make_unique<Nimbra::DataContainer>(*this);
}

void DataManager::RegisterKeyManager(PrefsKey key, std::string_view keyEnumName)
{
    std::string propertyName;
    std::string type;
    std::string managerName;
    if (!ParseKeyString(keyEnumName, propertyName, type, managerName)) {
        Engine::Log::Error("Failed to parse key " + std::string(keyEnumName) + "!");
        // A key whose name does not parse is logged and left out of the map, so GetManager(key)
        // returns null for it; the other keys still register.
        return;
    }
    std::shared_ptr<IPrefsManager> manager = GetManager(managerName);
    if (!manager) {
        Engine::Log::Error("Key's manager not found!");
        return;
    }
    _keyManagers.insert_or_assign(key, std::move(manager));
}

bool DataManager::ParseKeyString(std::string_view name, std::string& propertyName, std::string& type,
                                 std::string& prefsManagerName)
{
    propertyName.clear();
    type.clear();
    prefsManagerName.clear();

    const std::size_t first = name.find('_');
    // An empty name gives npos and returns before size() - 1 could wrap around. A name ending in
    // its first underscore has no type and is refused.
    if (first == std::string_view::npos || first == name.size() - 1) {
        return false;
    }
    const std::size_t last = name.rfind('_');
    if (last == name.size() - 1) {
        return false;
    }
    propertyName = std::string(name.substr(0, first));
    // One underscore means no manager code: "Level_int" gives property "Level", type "int" and the
    // default manager.
    if (first == last) {
        type = std::string(name.substr(first + 1));
        prefsManagerName = DefaultManagerName;
        return true;
    }
    if (std::count(name.begin(), name.end(), '_') > 2) {
        return false;
    }
    type = std::string(name.substr(last + 1));
    // In "Level_d_int" the underscores are at 5 and 7, so the type is "int" and the code is the
    // 'd' at 6. Just the first character after the first underscore counts, and anything but E or
    // e means the default manager.
    const char code = name[first + 1];
    prefsManagerName = (code == 'E' || code == 'e') ? EncryptedManagerName : DefaultManagerName;
    return true;
}

std::shared_ptr<IPrefsManager> DataManager::GetManager(std::string_view prefsManager)
{
    DataManager* service = ServiceInstance<DataManager>::Get();
    if (prefsManager == EncryptedManagerName) {
        if (service && service->_encryptedPrefsManager) {
            return service->_encryptedPrefsManager;
        }
        // Without a live service, or before Awake has made the shared manager, the caller gets a
        // new one with its own converter.
        return std::make_shared<EncryptedPrefs>(std::make_shared<HostJsonConverter>());
    }
    if (prefsManager == DefaultManagerName) {
        if (service && service->_defaultPrefsManager) {
            return service->_defaultPrefsManager;
        }
        return std::make_shared<Nimbra::DefaultPrefsManager>(std::make_shared<HostJsonConverter>());
    }
    return nullptr;
}

IPrefsManager* DataManager::GetManager(PrefsKey prefsKey) const
{
    auto found = _keyManagers.find(prefsKey);
    // The map keeps ownership, so the pointer is good only while this service lives and the key's
    // entry is not replaced.
    return found == _keyManagers.end() ? nullptr : found->second.get();
}

bool DataManager::GetKeyValue(PrefsKey prefsKey, std::string& value, bool& json)
{
    // Both outputs are reset first, so a false return leaves empty text and json false.
    value.clear();
    json = false;
    std::string propertyName;
    std::string type;
    std::string managerName;
    if (!ParseKeyString(ToString(prefsKey), propertyName, type, managerName)) {
        return false;
    }
    std::shared_ptr<IPrefsManager> manager = GetManager(managerName);
    if (!manager) {
        return false;
    }
    // Only these two spellings of each type match; "INT" would fall through to the stored-text
    // branch and be marked as json.
    if (type == "Int" || type == "int") {
        value = std::to_string(manager->GetInt(prefsKey, 0));
    } else if (type == "Float" || type == "float") {
        value = NumberText::General(manager->GetFloat(prefsKey, 0.0f));
    } else if (type == "Bool" || type == "bool") {
        // Bools are stored as ints and only 1 reads as true; 0, 2 or a key never stored gives
        // "false".
        value = manager->GetInt(prefsKey, 0) == 1 ? "true" : "false";
    } else {
        // Text and records alike are listed as the stored text itself.
        json = type != "String" && type != "string";
        value = manager->GetString(prefsKey, "");
    }
    return true;
}

} // namespace Nimbra
