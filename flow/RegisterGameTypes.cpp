/*
 * Binds the game's component and settings types to the text names they are registered under.
 * RegisterTypes makes one call per type: components go to ComponentRegistry, while InputSettings,
 * SpirelSettings and ColorScheme go to SettingsRegistry. Each name is a literal written by hand,
 * so renaming a C++ class leaves its registered name as it was, and a new type needs a line of its
 * own. Interfaces such as IResettable have no entry here; GameManager finds the components that
 * implement them by role.
 */
#include "flow/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "flow/AnalyticsManager.h"
#include "flow/FBInitializer.h"
#include "flow/audio/AudioPreferences.h"
#include "flow/audio/GameMusic.h"
#include "flow/audio/GameSounds.h"
#include "flow/GameManager.h"
#include "flow/ui/PunchScaleText.h"
#include "flow/ui/Tutorial.h"
#include "flow/ui/UICoinsScore.h"
#include "flow/ui/UIGameplayPanel.h"
#include "flow/ui/UILosePanel.h"
#include "flow/ui/UIMainMenu.h"
#include "flow/ui/UIPanel.h"
#include "flow/ui/UIRespawnTimerPanel.h"
#include "flow/ui/UISpirelSlider.h"
#include "flow/ui/UIWinPanel.h"
#include "racers/BotPlayer.h"
#include "racers/InputSettings.h"
#include "racers/Player.h"
#include "racers/PlayerData.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelRingCollider.h"
#include "spirel/SpirelSettings.h"
#include "spirel/SpirelTestDriver.h"
#include "spirel/SpirelTestHazard.h"
#include "track/BonusPoint.h"
#include "track/BonusProgressBar.h"
#include "track/BonusSection.h"
#include "track/Cloud.h"
#include "track/ColorScheme.h"
#include "track/EnvChunkPart.h"
#include "track/EnvironmentChunk.h"
#include "track/EnvironmentGenerator.h"
#include "track/Finish.h"
#include "track/Gem.h"
#include "track/Ground.h"
#include "track/GroundPlatform.h"
#include "track/Level.h"
#include "track/LevelColorScheme.h"
#include "track/LevelPart.h"
#include "track/ObstaclesSpawnPoint.h"
#include "track/Puddle.h"
#include "track/Wall.h"

namespace Game {

void RegisterTypes()
{
    // The lines are grouped by subject: flow, UI, racers, spirel, then track. No line uses the
    // result of an earlier one.
    Engine::ComponentRegistry::Register<GameManager>("Game.GameManager");
    Engine::ComponentRegistry::Register<AnalyticsManager>("Game.AnalyticsManager");
    Engine::ComponentRegistry::Register<GameSounds>("Game.GameSounds");
    Engine::ComponentRegistry::Register<GameMusic>("Game.GameMusic");
    Engine::ComponentRegistry::Register<AudioPreferences>("Game.AudioPreferences");
    Engine::ComponentRegistry::Register<FBInitializer>("Game.FBInitializer");
    // Types from the nested UI namespace drop the outer one in their names: Game::UI::UIPanel
    // becomes "UI.UIPanel", not "Game.UI.UIPanel".
    Engine::ComponentRegistry::Register<UI::UIPanel>("UI.UIPanel");
    Engine::ComponentRegistry::Register<UI::UIMainMenu>("UI.UIMainMenu");
    Engine::ComponentRegistry::Register<UI::UIGameplayPanel>("UI.UIGameplayPanel");
    Engine::ComponentRegistry::Register<UI::UIWinPanel>("UI.UIWinPanel");
    Engine::ComponentRegistry::Register<UI::UILosePanel>("UI.UILosePanel");
    Engine::ComponentRegistry::Register<UI::UIRespawnTimerPanel>("UI.UIRespawnTimerPanel");
    Engine::ComponentRegistry::Register<UI::UISpirelSlider>("UI.UISpirelSlider");
    Engine::ComponentRegistry::Register<UI::UICoinsScore>("UI.UICoinsScore");
    Engine::ComponentRegistry::Register<UI::PunchScaleText>("UI.PunchScaleText");
    Engine::ComponentRegistry::Register<UI::Tutorial>("UI.Tutorial");
    Engine::ComponentRegistry::Register<PlayerData>("Game.PlayerData");
    Engine::ComponentRegistry::Register<BotPlayer>("Game.BotPlayer");
    Engine::ComponentRegistry::Register<Player>("Game.Player");
    // Settings share the "Game." prefix with components, so the name alone does not tell the two
    // apart; the registry called here does.
    Engine::SettingsRegistry::Register<InputSettings>("Game.InputSettings");
    Engine::ComponentRegistry::Register<SpirelRing>("Game.SpirelRing");
    Engine::ComponentRegistry::Register<SpirelRingCollider>("Game.SpirelRingCollider");
    // No build switch surrounds the two test components, so they are registered along with the
    // rest whenever RegisterTypes runs.
    Engine::ComponentRegistry::Register<SpirelTestDriver>("Game.SpirelTestDriver");
    Engine::ComponentRegistry::Register<SpirelTestHazard>("Game.SpirelTestHazard");
    Engine::SettingsRegistry::Register<SpirelSettings>("Game.SpirelSettings");
    Engine::ComponentRegistry::Register<Gem>("Game.Gem");
    Engine::ComponentRegistry::Register<Puddle>("Game.Puddle");
    Engine::ComponentRegistry::Register<Wall>("Game.Wall");
    Engine::ComponentRegistry::Register<Ground>("Game.Ground");
    Engine::ComponentRegistry::Register<GroundPlatform>("Game.GroundPlatform");
    Engine::ComponentRegistry::Register<Finish>("Game.Finish");
    Engine::ComponentRegistry::Register<BonusPoint>("Game.BonusPoint");
    Engine::ComponentRegistry::Register<BonusProgressBar>("Game.BonusProgressBar");
    Engine::ComponentRegistry::Register<BonusSection>("Game.BonusSection");
    Engine::ComponentRegistry::Register<EnvironmentGenerator>("Game.EnvironmentGenerator");
    Engine::ComponentRegistry::Register<EnvironmentChunk>("Game.EnvironmentChunk");
    Engine::ComponentRegistry::Register<EnvChunkPart>("Game.EnvChunkPart");
    Engine::ComponentRegistry::Register<Cloud>("Game.Cloud");
    Engine::ComponentRegistry::Register<LevelColorScheme>("Game.LevelColorScheme");
    // Easily confused with the line above: LevelColorScheme is registered as a component and
    // ColorScheme as settings, under names that differ only by "Level".
    Engine::SettingsRegistry::Register<ColorScheme>("Game.ColorScheme");
    Engine::ComponentRegistry::Register<Level>("Game.Level");
    // Level and LevelPart are registered separately, although a Level hands out its generated
    // parts; neither entry covers the other.
    Engine::ComponentRegistry::Register<LevelPart>("Game.LevelPart");
    Engine::ComponentRegistry::Register<ObstaclesSpawnPoint>("Game.ObstaclesSpawnPoint");
}

} // namespace Game
