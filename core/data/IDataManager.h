#pragma once

namespace Nimbra {

class DataContainer;
class IPrefsManager;

/// The preference service as its users see it.
class IDataManager {
public:
    virtual ~IDataManager() = default;

    /// Each is set once, at the end of the service's creation, and null only before that.
    virtual IPrefsManager* EncryptedPrefsManager() const = 0;
    virtual IPrefsManager* DefaultPrefsManager() const = 0;
    virtual Nimbra::DataContainer* DataContainer() const = 0;
};

} // namespace Nimbra
