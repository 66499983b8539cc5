/*
 * Pushes the colours of the scheme chosen by the stored theme into shared materials and the global
 * render settings. Each reset runs UpdateColorScheme, which picks one scheme, then sets water,
 * sky, fog and finally the listed themed materials.
 */
#include "track/LevelColorScheme.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "racers/PlayerData.h"
#include "track/ColorScheme.h"
#include "track/ThemeIndex.h"

namespace Game {

void ThemedMaterial::Fields(Engine::FieldVisitor& v)
{
    v.Field("material", material);
    v.Field("property", property);
    v.Field("color", color);
}

void LevelColorScheme::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_colorScemes", _colorScemes);
    v.Field("_waterMaterial", _waterMaterial);
    v.Field("_skyboxMaterial", _skyboxMaterial);
    v.Field("_themedMaterials", _themedMaterials);
}

void LevelColorScheme::UpdateColorScheme()
{
    if (_colorScemes.empty()) {
        return;
    }
    // Level::EndRace keeps raising the stored theme without a bound, so ThemeIndex turns it into
    // an index using the scheme count, which is not zero here.
    const ColorScheme* scheme = _colorScemes[ThemeIndex(PlayerData::Theme(), _colorScemes.size())].get();
    if (!scheme) {
        return;
    }
    if (_waterMaterial) {
        _waterMaterial->SetColor("_BaseColor", scheme->Water());
    }
    if (_skyboxMaterial) {
        _skyboxMaterial->SetColor("_BgColor1", scheme->SkyboxColor1());
        _skyboxMaterial->SetColor("_BgColor3", scheme->SkyboxColor2());
    }
    Engine::RenderSettings& render = Engine::RenderSettings::Current();
    render.fogColor = scheme->Fog();
    // Assigned even when it is null, unlike the colours above.
    render.skyMaterial = _skyboxMaterial;
    for (const ThemedMaterial& themed : _themedMaterials) {
        if (themed.material) {
            themed.material->SetColor(themed.property, scheme->Color(themed.color));
        }
    }
}

} // namespace Game
