#pragma once

#include "engine/content/Resources.h"
#include "engine/content/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Nimbra {

/// Settings-asset helpers shared by the framework's services.
class EditorExtensions {
public:
    /// The asset of type T at `resourcesPath`, or a fresh default (in memory only) when there is none.
    /// `assetPath` is where the authoring tools keep it and is not used at run time. A broken asset file
    /// is an error, not a reason to fall back.
    template <class T>
    static std::shared_ptr<T> LoadOrCreateSettingsAsset(const std::string& assetPath, const std::string& resourcesPath)
    {
        (void)assetPath;
        if (std::shared_ptr<T> loaded = Engine::Resources::Load<T>(resourcesPath)) {
            return loaded;
        }
        std::shared_ptr<T> created = std::make_shared<T>();
        if (!created) {
            throw std::runtime_error("Resources object of type '" + Engine::SettingsRegistry::NameOf<T>() +
                                     "' doesn't exist at path '" + resourcesPath + "'");
        }
        return created;
    }
};

} // namespace Nimbra
