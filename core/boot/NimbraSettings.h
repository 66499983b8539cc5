#pragma once

#include "core/boot/SceneName.h"
#include "engine/content/SettingsAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Nimbra {

/// The framework's settings asset: which scene the boot opens.
class NimbraSettings : public Engine::SettingsAsset {
public:
    /// Where the authoring tools keep the asset.
    static constexpr const char* SettingsAssetPath = "Assets/_Nimbra/Resources/NimbraSettings.asset";
    /// The resource path it is loaded from at run time.
    static constexpr const char* ResourcesPath = "NimbraSettings";

    /// Loaded on first use (a fresh default when the asset is missing) and kept for the run.
    static NimbraSettings* Instance();
    static void SetInstance(std::shared_ptr<NimbraSettings> settings);

    SceneName firstSceneToLoad = SceneName::InitScene;
    /// Kept for the authoring tools; nothing reads it at run time.
    std::vector<std::string> sceneNames;

    void Fields(Engine::FieldVisitor& v) override;

private:
    static inline std::shared_ptr<NimbraSettings> _instance;
};

} // namespace Nimbra
