#pragma once

#include "engine/content/EnumNames.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// The built-in shader programs a material draws with.
enum class ShaderKind {
    Lit,       ///< Lambert lighting from the scene light, ambient colour and fog.
    Unlit,     ///< Flat colour (and texture), no light, still fogged.
    Sky,       ///< Full-screen vertical gradient behind everything.
    Particle,  ///< Camera-facing quads, alpha blended, no depth write.
    Projector, ///< The picture a projector casts onto lit surfaces.
};

} // namespace Engine

/// Content spells the shaders in lower case: "lit", "unlit", "sky", "particle", "projector".
template <>
struct Engine::EnumNames<Engine::ShaderKind> {
    static std::string_view TypeName() { return "Engine::ShaderKind"; }
    static const std::vector<std::pair<std::string, Engine::ShaderKind>>& Entries()
    {
        using enum Engine::ShaderKind;
        static const std::vector<std::pair<std::string, Engine::ShaderKind>> entries = {
            {"lit", Lit}, {"unlit", Unlit}, {"sky", Sky}, {"particle", Particle}, {"projector", Projector}};
        return entries;
    }
};
