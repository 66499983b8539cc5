#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Nimbra {

/// The scenes of the app; a member's name is the name of its scene file.
enum class SceneName : std::int32_t {
    InitScene = 0,
    Game = 1,
};

/// "InitScene" or "Game".
std::string ToString(SceneName name);
/// The member of that exact (case-sensitive) name; throws std::invalid_argument for any other text.
SceneName ParseSceneName(std::string_view name);

} // namespace Nimbra
