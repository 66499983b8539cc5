#include "flow/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "flow/AnalyticsManager.h"
#include "flow/FBInitializer.h"
#include "flow/GameManager.h"
#include "racers/PlayerData.h"

namespace Game {

void RegisterTypes()
{
    Engine::ComponentRegistry::Register<GameManager>("Game.GameManager");
    Engine::ComponentRegistry::Register<AnalyticsManager>("Game.AnalyticsManager");
    Engine::ComponentRegistry::Register<FBInitializer>("Game.FBInitializer");
    Engine::ComponentRegistry::Register<PlayerData>("Game.PlayerData");
}

} // namespace Game
