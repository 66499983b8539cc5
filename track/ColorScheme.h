#pragma once

#include "engine/content/SettingsAsset.h"
#include "engine/math/Rgba.h"
#include "track/ThemeColor.h"

namespace Game {

/// The colours of one theme (content/settings/colors/<Name>.json). Water, sky and fog are applied by
/// LevelColorScheme, and so is every colour that a themed material or label names (ThemeColor); the
/// racers' and slider colours are carried for the content that wants them.
class ColorScheme : public Engine::SettingsAsset {
public:
    Engine::Rgba PlayerSpirel() const { return _playerSpirel; }
    Engine::Rgba BotSpirel() const { return _botSpirel; }
    Engine::Rgba Ground() const { return _ground; }
    Engine::Rgba Gem() const { return _gem; }
    Engine::Rgba Water() const { return _water; }
    Engine::Rgba SkyboxColor1() const { return _skyboxColor1; }
    Engine::Rgba SkyboxColor2() const { return _skyboxColor2; }
    Engine::Rgba Fog() const { return _fog; }
    Engine::Rgba SliderColor1() const { return _sliderColor1; }
    Engine::Rgba SliderColor2() const { return _sliderColor2; }
    Engine::Rgba GroundAlt() const { return _groundAlt; }
    Engine::Rgba Warning() const { return _warning; }
    Engine::Rgba Crumble() const { return _crumble; }
    Engine::Rgba Marker() const { return _marker; }
    Engine::Rgba Puddle() const { return _puddle; }

    /// The colour a themed material or label asks for.
    Engine::Rgba Color(ThemeColor which) const;

    /// Content fields: the colours, each under its field name (_playerSpirel ... _sliderColor2, then
    /// _groundAlt, _warning, _crumble, _marker, _puddle, _scenery1, _scenery2, _scenery3).
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Rgba _playerSpirel = Engine::Rgba::White;
    Engine::Rgba _botSpirel = Engine::Rgba::White;
    Engine::Rgba _ground = Engine::Rgba::White;
    Engine::Rgba _gem = Engine::Rgba::White;
    Engine::Rgba _water = Engine::Rgba::White;
    Engine::Rgba _skyboxColor1 = Engine::Rgba::White;
    Engine::Rgba _skyboxColor2 = Engine::Rgba::White;
    Engine::Rgba _fog = Engine::Rgba::White;
    Engine::Rgba _sliderColor1 = Engine::Rgba::White;
    Engine::Rgba _sliderColor2 = Engine::Rgba::White;
    Engine::Rgba _groundAlt = Engine::Rgba::White;
    Engine::Rgba _warning = Engine::Rgba::White;
    Engine::Rgba _crumble = Engine::Rgba::White;
    Engine::Rgba _marker = Engine::Rgba::White;
    Engine::Rgba _puddle = Engine::Rgba::White;
    Engine::Rgba _scenery1 = Engine::Rgba::White;
    Engine::Rgba _scenery2 = Engine::Rgba::White;
    Engine::Rgba _scenery3 = Engine::Rgba::White;
};

} // namespace Game
