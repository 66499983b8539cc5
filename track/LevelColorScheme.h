#pragma once

#include "engine/scene/Component.h"
#include "flow/IResettable.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
}

namespace Game {

class ColorScheme;

/// Colours the water, the sky and the fog from the current theme's scheme at every reset. The
/// materials are shared assets, so every renderer using them changes at once.
class LevelColorScheme : public Engine::Component, public IResettable {
public:
    void ResetComponent() override { UpdateColorScheme(); }
    void UpdateColorScheme();

    /// Content fields: _colorScemes, _waterMaterial, _skyboxMaterial.
    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<std::shared_ptr<ColorScheme>> _colorScemes;
    std::shared_ptr<Engine::Material> _waterMaterial;
    std::shared_ptr<Engine::Material> _skyboxMaterial;
};

} // namespace Game
