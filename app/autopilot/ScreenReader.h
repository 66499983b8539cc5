#pragma once

#include "engine/math/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace App {

/// What a player reads off the screen's UI: the buttons that are showing and would take a press, and
/// where a finger can rest without pressing any control. Uses only the UI's own hit testing and the
/// canvas groups' visibility, never the game's state.
class ScreenReader {
public:
    struct VisibleButton {
        /// Screen pixels, origin bottom left.
        Engine::Vec2 center;
        /// The text on the button, if it has any.
        std::string label;
    };

    /// Every button that is visible (its groups' alpha at least half), usable, and topmost at its centre.
    static std::vector<VisibleButton> PressableButtons();
    /// The same into `out`, whose entries and labels are reused: a look every frame allocates nothing
    /// once the list has grown.
    static void PressableButtons(std::vector<VisibleButton>& out);
    /// The first point of a few candidates around `preferred` that no control would catch; `preferred`
    /// itself when every candidate is covered.
    static Engine::Vec2 FreeSpot(Engine::Vec2 preferred);
};

} // namespace App
