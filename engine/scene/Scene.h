#pragma once

#include "engine/core/CacheAllocator.h"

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
    /// The same list type as an object's children, so one code path moves objects between them.
    using RootList = std::vector<std::unique_ptr<SceneObject>, CacheAllocator<std::unique_ptr<SceneObject>>>;

    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    const RootList& Roots() const { return _roots; }
    /// False while an asynchronous load is still building it: its objects are not found by searches.
    bool IsLoaded() const { return _loaded; }
    /// Object by absolute path "/Root/Child/Grandchild", or null.
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    std::string _name;
    bool _loaded = true;
    RootList _roots;
};

} // namespace Engine
