#pragma once

#include "engine/content/SettingsAsset.h"
#include "engine/math/Rgba.h"

namespace Game {

/// The colours of one theme (content/settings/colors/<Name>.json). Water, sky and fog are applied by
/// LevelColorScheme; the others are carried for the content that wants them.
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

    /// Content fields: the ten colours, each under its field name (_playerSpirel ... _sliderColor2).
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
};

} // namespace Game
