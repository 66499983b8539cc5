#pragma once

namespace Game {

/// Registers the game's component and settings types so content can name them ("Game.X", "UI.X").
void RegisterTypes();

} // namespace Game
