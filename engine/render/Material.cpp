#include "engine/render/Material.h"

#include "engine/content/FieldVisitor.h"
#include "engine/content/Resources.h"

#include <array>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr std::array<std::string_view, 6> KnownColorNames = {"_Color",         "_BaseColor", "_EmissionColor",
                                                             "_BgColor1",      "_BgColor2",  "_BgColor3"};

// Field readers leave an absent key alone, so a colour the file does not set keeps this mark and the
// material does not gain it.
constexpr Rgba Unset{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f};

struct ColorFields {
    Material& material;

    void Fields(FieldVisitor& v)
    {
        for (std::string_view name : KnownColorNames) {
            Rgba color = material.HasColor(name) ? material.GetColor(name) : Unset;
            v.Field(name, color);
            if (!std::isnan(color.r)) {
                material.SetColor(name, color);
            }
        }
    }
};

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

std::shared_ptr<Material> Material::Load(const std::string& path)
{
    // Materials live in their own folder, so a bare name means that folder.
    return Resources::Load<Material>(StartsWith(path, "materials/") ? path : "materials/" + path);
}

std::span<const std::string_view> Material::ColorNames() { return KnownColorNames; }

void Material::Fields(FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    v.Field("shader", _shader);
    ColorFields colors{*this};
    v.Field("colors", colors);
    v.Field("texture", _texture);
}

} // namespace Engine
