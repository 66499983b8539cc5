#include "bench/support/HeadlessGame.h"

#include "core/RegisterNimbraTypes.h"
#include "core/boot/Initializer.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "flow/GameManager.h"
#include "flow/RegisterGameTypes.h"
#include "engine/scene/World.h"
#include "track/Level.h"

#include <filesystem>

namespace Bench {

void HeadlessGame::RegisterTypes()
{
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    Game::RegisterTypes();
}

bool HeadlessGame::SceneExists(const std::string& scene)
{
    return std::filesystem::exists(Engine::Resources::ContentRoot() / "scenes" / (scene + ".json"));
}

HeadlessGame::HeadlessGame(const std::string& scene, std::uint32_t seed,
                           const std::function<void(Engine::Runtime&)>& beforeLoad)
{
    RegisterTypes();
    // The game's info lines still get made; only the console stays quiet, so the tables stay readable.
    Engine::Log::SetConsoleLevel(Engine::Log::Level::Warning);
    Engine::Random::Seed(seed);
    // A fresh store per game, so each run starts from level 0 as a new install would.
    Engine::PrefsStore::SetCurrent(Engine::PrefsStore::InMemory());
    // Every game here is a process start of its own: the boot runs again.
    Nimbra::Initializer::ResetProcessStateForTests();
    _runtime = std::make_unique<Engine::Runtime>();
    if (beforeLoad) {
        beforeLoad(*_runtime);
    }
    Engine::SceneLoader::Current().LoadScene(scene);
}

HeadlessGame::~HeadlessGame()
{
    _runtime.reset();
    Engine::PrefsStore::SetCurrent(nullptr);
}

bool HeadlessGame::AtMainMenu()
{
    const Game::GameManager* manager = Game::GameManager::Instance();
    if (!manager || manager->GameState() != Game::GameState::MainMenu) {
        return false;
    }
    // The menu's first entry lays the track; until then the scene has only just come in.
    for (const Game::Level* level : Engine::FindObjectsOfType<Game::Level>()) {
        if (level->GeneratedLevelParts().empty()) {
            return false;
        }
    }
    return true;
}

void HeadlessGame::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

} // namespace Bench
