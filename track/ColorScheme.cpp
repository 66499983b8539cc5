/*
 * Loads a theme's colours as content fields and looks one up by ThemeColor for materials and
 * labels.
 */
#include "track/ColorScheme.h"

#include "engine/content/FieldVisitor.h"

namespace Game {

void ColorScheme::Fields(Engine::FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("_playerSpirel", _playerSpirel);
    v.Field("_botSpirel", _botSpirel);
    v.Field("_ground", _ground);
    v.Field("_gem", _gem);
    v.Field("_water", _water);
    v.Field("_skyboxColor1", _skyboxColor1);
    v.Field("_skyboxColor2", _skyboxColor2);
    v.Field("_fog", _fog);
    v.Field("_sliderColor1", _sliderColor1);
    v.Field("_sliderColor2", _sliderColor2);
    v.Field("_groundAlt", _groundAlt);
    v.Field("_warning", _warning);
    v.Field("_crumble", _crumble);
    v.Field("_marker", _marker);
    v.Field("_puddle", _puddle);
    v.Field("_scenery1", _scenery1);
    v.Field("_scenery2", _scenery2);
    v.Field("_scenery3", _scenery3);
}

// Covers only the colours a material or label can name; the racers', sky, fog and slider colours
// are reached through their getters. The three scenery colours are the reverse case: they have no
// getter and come out only here.
Engine::Rgba ColorScheme::Color(ThemeColor which) const
{
    switch (which) {
    case ThemeColor::Ground: return _ground;
    case ThemeColor::GroundAlt: return _groundAlt;
    case ThemeColor::Gem: return _gem;
    case ThemeColor::Warning: return _warning;
    case ThemeColor::Crumble: return _crumble;
    case ThemeColor::Marker: return _marker;
    case ThemeColor::Puddle: return _puddle;
    case ThemeColor::Scenery1: return _scenery1;
    case ThemeColor::Scenery2: return _scenery2;
    case ThemeColor::Scenery3: return _scenery3;
    case ThemeColor::Water: return _water;
    }
    // Reached only by a value that matches no case. With no default in the switch, compilers that
    // check enum switches can report an enumerator left out.
    return Engine::Rgba::White;
}

} // namespace Game
