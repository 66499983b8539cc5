/*
 * Converts scenes to their exact names and back by plain comparison; both directions throw
 * std::invalid_argument instead of falling back to some scene.
 */
#include "core/boot/SceneName.h"

#include <stdexcept>

namespace Nimbra {

std::string ToString(SceneName name)
{
    switch (name) {
    case SceneName::InitScene:
        return "InitScene";
    case SceneName::Game:
        return "Game";
    }
    // Reached by a number cast to SceneName that matches no member, such as 2.
    throw std::invalid_argument("SceneName " + std::to_string(static_cast<int>(name)) + " has no scene");
}

SceneName ParseSceneName(std::string_view name)
{
    if (name == "InitScene") {
        return SceneName::InitScene;
    }
    if (name == "Game") {
        return SceneName::Game;
    }
    throw std::invalid_argument("'" + std::string(name) + "' is not a SceneName");
}

} // namespace Nimbra
