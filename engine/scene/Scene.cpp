/*
 * Resolves an absolute object path by matching its first name against the scene's roots and
 * letting that root's transform walk the rest.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

SceneObject* Scene::Find(std::string_view path) const
{
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : _roots) {
        if (root->Name() == rootName) {
            // An empty rest gives the root itself; a failed walk moves on to the next root of the
            // same name.
            Transform* found = root->GetTransform().Find(rest);
            if (found) {
                return &found->GetSceneObject();
            }
        }
    }
    return nullptr;
}

} // namespace Engine
