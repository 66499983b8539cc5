#pragma once

#include "core/RegisterNimbraTypes.h"
#include "engine/content/Resources.h"
#include "engine/core/RegisterEngineTypes.h"
#include "flow/RegisterGameTypes.h"

namespace SpirelTest {

/// Registers every type and points the content root at the game's content. Make it before the
/// runtime, so the physics world starts with the game's layer matrix.
struct ContentSetup {
    ContentSetup()
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Game::RegisterTypes();
        Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
        Engine::Resources::ClearCache();
    }
    ~ContentSetup() { Engine::Resources::ClearCache(); }
    ContentSetup(const ContentSetup&) = delete;
    ContentSetup& operator=(const ContentSetup&) = delete;
};

/// Physics layers of the game (docs/layers.md).
namespace Layers {
inline constexpr int Rings = 8;
inline constexpr int Stairs = 9;
inline constexpr int Walls = 12;
inline constexpr int DeadlyGround = 14;
} // namespace Layers

} // namespace SpirelTest
