#include "flow/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameManager.h"

namespace Game {

void RegisterTypes()
{
    Engine::ComponentRegistry::Register<GameManager>("Game.GameManager");
}

} // namespace Game
