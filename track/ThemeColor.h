#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Game {

/// Which of a colour scheme's colours a themed material takes (ColorScheme::Color).
enum class ThemeColor : std::int32_t {
    Ground = 0,    // the light stairs
    GroundAlt = 1, // the stairs between them
    Gem = 2,
    Warning = 3, // walls and the finish line: what stops a Spirel
    Crumble = 4, // ground that gives way once touched
    Marker = 5,  // the player's landing marker: a shade of the player's colour that reads on the stairs
    Puddle = 6,  // a slowing puddle on the stairs
    Scenery1 = 7,
    Scenery2 = 8,
    Scenery3 = 9,
    Water = 10,
};

} // namespace Game

SPIREL_ENUM_NAMES(Game::ThemeColor, Ground, GroundAlt, Gem, Warning, Crumble, Marker, Puddle, Scenery1, Scenery2,
                  Scenery3, Water)
