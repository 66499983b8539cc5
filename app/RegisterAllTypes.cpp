/*
 * Registers the engine's types, then Nimbra's, then the game's, in one call.
 */
#include "app/App.h"

#include "core/RegisterNimbraTypes.h"
#include "engine/core/RegisterEngineTypes.h"
#include "flow/RegisterGameTypes.h"

namespace App {

void RegisterAllTypes()
{
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    Game::RegisterTypes();
}

} // namespace App
