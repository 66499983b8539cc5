#pragma once

#include "engine/core/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Bench {

/// The game as `spirel --headless` runs it, without the app: every type registered, an in-memory
/// preference store (nothing on disk), a seeded random source and one runtime with a scene loaded.
/// One exists at a time; destroying it ends the runtime.
class HeadlessGame {
public:
    /// Loads `scene` from the shipped content ("InitScene" boots like the app). `beforeLoad` may add
    /// subsystems (a scripted pointer) to the fresh runtime first.
    explicit HeadlessGame(const std::string& scene, std::uint32_t seed = 1,
                          const std::function<void(Engine::Runtime&)>& beforeLoad = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine::Runtime& Runtime() { return *_runtime; }
    /// One fixed 1/60 s frame.
    void Frame() { _runtime->Tick(Engine::Runtime::HeadlessDelta); }
    void Frames(int count);

    /// The game scene is in, its state machine in MainMenu and the menu's track laid.
    static bool AtMainMenu();

    /// Registers the types content names; safe to call again. Done by the constructor too.
    static void RegisterTypes();
    /// Whether content/scenes/<scene>.json ships.
    static bool SceneExists(const std::string& scene);

private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

} // namespace Bench
