/*
 * Loads the boot settings on first use, keeps them in one shared instance and names their fields
 * for the engine's visitor.
 */
#include "core/boot/NimbraSettings.h"

#include "core/boot/EditorExtensions.h"
#include "engine/content/FieldVisitor.h"

SPIREL_ENUM_NAMES(Nimbra::SceneName, InitScene, Game)

namespace Nimbra {

NimbraSettings* NimbraSettings::Instance()
{
    if (!_instance) {
        _instance = EditorExtensions::LoadOrCreateSettingsAsset<NimbraSettings>(SettingsAssetPath, ResourcesPath);
    }
    return _instance.get();
}

// Passing null drops the kept settings, so the next Instance() loads them again.
void NimbraSettings::SetInstance(std::shared_ptr<NimbraSettings> settings) { _instance = std::move(settings); }

void NimbraSettings::Fields(Engine::FieldVisitor& v)
{
    v.Field("firstSceneToLoad", firstSceneToLoad);
    v.Field("sceneNames", sceneNames);
}

} // namespace Nimbra
