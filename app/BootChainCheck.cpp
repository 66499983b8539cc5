/*
 * Follows the chain from boot to race without running it: the boot scene's file, the settings
 * asset, the first scene that asset names, then the scene races are played in. Problems are
 * collected as messages, and an empty list means each link was found. A missing scene does not
 * stop the check, but missing or unloadable settings do, since the first scene is then unknown.
 */
#include "app/BootChainCheck.h"

#include "core/boot/NimbraSettings.h"
#include "core/boot/SceneName.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"

#include <memory>

namespace App {
namespace {

constexpr const char* SettingsFile = "settings/NimbraSettings.json";
constexpr const char* FirstSceneField = "Nimbra.NimbraSettings.firstSceneToLoad";

std::string SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

bool SceneExists(const std::string& name)
{
    // The path found must equal the one asked for; a different result counts as missing.
    return Engine::Resources::FindFile(SceneFile(name), "scenes") == SceneFile(name);
}

} // namespace

std::vector<std::string> BootChainCheck::Run(const std::string& bootScene)
{
    std::vector<std::string> errors;
    const auto fail = [&](const std::string& file, const std::string& field, const std::string& problem) {
        // The error is built only for its message and not thrown, so the check can go on.
        errors.push_back(Engine::ContentError(file, "", field, problem).what());
    };
    if (!SceneExists(bootScene)) {
        fail(SceneFile(bootScene), "", "no such scene file: the game boots from this scene");
    }
    std::shared_ptr<Nimbra::NimbraSettings> settings;
    try {
        // Loading only a file that was found leaves settings null otherwise, which gets its own
        // message below.
        if (Engine::Resources::FindFile(SettingsFile, "settings") == SettingsFile) {
            settings = Engine::Resources::Load<Nimbra::NimbraSettings>(SettingsFile);
        }
    } catch (const Engine::ContentError& e) {
        errors.push_back(e.what());
        return errors;
    }
    if (!settings) {
        fail(SettingsFile, "", "no such settings asset: the boot reads the first scene to open from it");
        return errors;
    }
    const std::string first = Nimbra::ToString(settings->firstSceneToLoad);
    // Tested before existence, so a missing boot scene named here is not reported as missing
    // twice.
    if (first == bootScene) {
        fail(SettingsFile, FirstSceneField,
             "names the boot scene " + bootScene + ": the boot would only start itself again, and no race starts");
    } else if (!SceneExists(first)) {
        fail(SceneFile(first), "", "no such scene file: " + std::string(SettingsFile) + " names it as the first scene to open");
    }
    // The scene every race is played in, whatever the boot opens first.
    const std::string game = Nimbra::ToString(Nimbra::SceneName::Game);
    // If the first scene is also the race scene, it was dealt with above.
    if (game != first && !SceneExists(game)) {
        fail(SceneFile(game), "", "no such scene file: every race is played in this scene");
    }
    return errors;
}

} // namespace App
