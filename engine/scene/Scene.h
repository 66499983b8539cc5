#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

/// A loaded scene: a named list of root objects. The persistent scene holds the objects that survive
/// scene switches.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    /// False while an asynchronous load is still building it: its objects are not found by searches.
    bool IsLoaded() const { return _loaded; }
    /// Object by absolute path "/Root/Child/Grandchild", or null.
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    std::string _name;
    bool _loaded = true;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace Engine
