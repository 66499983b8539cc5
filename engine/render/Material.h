#pragma once

#include "engine/content/AssetKind.h"
#include "engine/content/SettingsAsset.h"
#include "engine/math/Rgba.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ShaderKind.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

/// How a surface is drawn: a shader, named colours and an optional texture. A material is a shared
/// asset: every renderer naming one file holds the same instance, so a theme that recolours it recolours
/// them all. Override a colour on one renderer with its property block instead.
///
/// Content (content/materials/<Name>.json):
///   { "type": "Engine.Material", "shader": "lit", "colors": { "_Color": "#FFCC00FF" }, "texture": "Ring" }
/// "type" lets the content check read it like any other typed asset. The colours a file may set are the
/// ones the built-in shaders read (ColorNames); game code may add any name at run time.
class Material : public SettingsAsset {
public:
    Material() = default;
    explicit Material(ShaderKind shader) : _shader(shader) {}

    /// The material at "materials/Ring" or just "Ring" (both content/materials/Ring.json); null when
    /// there is no such file, ContentError when it is broken. Every load of a file returns one instance
    /// until the resource cache is cleared.
    static std::shared_ptr<Material> Load(const std::string& path);

    ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) { _shader = shader; }
    /// Texture name ("" for none); the renderer looks it up.
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string texture) { _texture = std::move(texture); }

    /// White when the material has no such colour, so an unset tint leaves a surface as it is.
    Rgba GetColor(std::string_view name) const { return _colors.GetColor(name, Rgba::White); }
    void SetColor(std::string_view name, Rgba color) { _colors.SetColor(name, color); }
    bool HasColor(std::string_view name) const { return _colors.Has(name); }
    /// Every colour the material has, for a renderer to upload.
    const MaterialPropertyBlock& Colors() const { return _colors; }

    /// The colour names a material file may set: _Color, _BaseColor, _EmissionColor, _BgColor1,
    /// _BgColor2 and _BgColor3 (the sky's gradient runs from _BgColor1 at the top to _BgColor3 below).
    static std::span<const std::string_view> ColorNames();

    /// Content fields: shader, colors, texture.
    void Fields(FieldVisitor& v) override;

private:
    ShaderKind _shader = ShaderKind::Lit;
    std::string _texture;
    MaterialPropertyBlock _colors;
};

/// A std::shared_ptr<Material> field is written as the material's path, "materials/Ring" or "Ring".
template <>
struct AssetKind<Material> {
    static constexpr std::string_view Kind = "material";
    static std::shared_ptr<Material> Load(const std::string& path) { return Material::Load(path); }
};

} // namespace Engine
