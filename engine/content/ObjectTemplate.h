#pragma once

#include "engine/content/ContentValue.h"

#include <string>
#include <vector>

namespace Engine {

/// A parsed object template (content/templates/<Name>.json): one object entry with its components and
/// children. Get one through Resources::Load<ObjectTemplate>, which checks it builds; copy it into the
/// world with Instantiate.
class ObjectTemplate {
public:
    /// `file` is relative to the content root; `root` is the file's top object entry.
    ObjectTemplate(std::string file, ContentValue root);

    const std::string& File() const { return _file; }
    /// The root object's name as the file gives it ("" when the root takes its name from a template).
    const std::string& Name() const { return _name; }
    const ContentValue& Root() const { return _root; }

    /// Registered type names of the root object's components, following a root that is itself an
    /// instance of another template.
    std::vector<std::string> RootComponentTypes() const;

private:
    std::string _file;
    std::string _name;
    ContentValue _root;
};

} // namespace Engine
