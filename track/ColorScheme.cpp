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
}

} // namespace Game
