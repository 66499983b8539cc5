#pragma once

namespace Game {

/// Registers the game's component and settings types so content can name them ("Game.X", "UI.X").
/// Content that also names platform or framework types needs their layers registered as well.
void RegisterTypes();

} // namespace Game
