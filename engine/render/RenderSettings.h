#pragma once

#include "engine/content/SettingsAsset.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

#include <memory>

namespace Engine {

class Material;

/// The look of the scene as a whole (content/settings/render.json): fog, sky, ambient and the one
/// directional light. Themes change the fog colour and the sky material at run time through Current().
class RenderSettings : public SettingsAsset {
public:
    /// The resource path it is loaded from.
    static constexpr const char* ResourcesPath = "render";

    /// Linear fog in the lit and unlit shaders: none nearer than fogStart metres from the camera, all
    /// fogColor from fogEnd on.
    bool fogEnabled = true;
    Rgba fogColor{0.75f, 0.85f, 0.95f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 80.0f;
    /// Drawn behind everything; none leaves the camera's clear colour.
    std::shared_ptr<Material> skyMaterial;
    /// Light every lit surface gets whatever way it faces.
    Rgba ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    /// The way the light travels (from the light towards the scene); need not be unit length.
    Vec3 lightDirection{-0.3f, -1.0f, 0.5f};
    Rgba lightColor = Rgba::White;

    void Fields(FieldVisitor& v) override;

    /// The settings the renderer draws with. Loaded from content/settings/render.json on first use;
    /// defaults when the file is missing, or broken (logged as an error) or the type is not registered.
    static RenderSettings& Current();
    /// Draw with these from now on; null forgets them, and the next Current() loads the file again.
    static void SetCurrent(std::shared_ptr<RenderSettings> settings);
};

} // namespace Engine
