#pragma once

#include "engine/scene/Component.h"
#include "flow/IResettable.h"
#include "track/ThemeColor.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class FieldVisitor;
class Material;
}

namespace Game {

class ColorScheme;

/// One shared material coloured by the theme: its colour property takes one of the scheme's colours.
struct ThemedMaterial {
    std::shared_ptr<Engine::Material> material;
    std::string property = "_Color";
    ThemeColor color = ThemeColor::Ground;

    /// Content fields: material, property, color.
    void Fields(Engine::FieldVisitor& v);
};

/// Colours the water, the sky, the fog and the themed materials (stairs, walls, gems, scenery, the
/// marker) from the current theme's scheme at every reset. The materials are shared assets, so every
/// renderer using them changes at once.
class LevelColorScheme : public Engine::Component, public IResettable {
public:
    void ResetComponent() override { UpdateColorScheme(); }
    void UpdateColorScheme();

    /// Content fields: _colorScemes, _waterMaterial, _skyboxMaterial, _themedMaterials.
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<std::shared_ptr<ColorScheme>> _colorScemes;
    std::shared_ptr<Engine::Material> _waterMaterial;
    std::shared_ptr<Engine::Material> _skyboxMaterial;
    std::vector<ThemedMaterial> _themedMaterials;
};

} // namespace Game
