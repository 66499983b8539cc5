/*
 * Wraps the parsed JSON entry of a template and answers what its root object is made of.
 * RootComponentTypes follows the "template" key from file to file, loading each through Resources,
 * until a root without that key supplies the components.
 */
#include "engine/content/ObjectTemplate.h"

#include "engine/content/Resources.h"

namespace Engine {

ObjectTemplate::ObjectTemplate(std::string file, ContentValue root) : _file(std::move(file)), _root(std::move(root))
{
    // Reads from _root, as the parameter has been moved from by now.
    if (const ContentValue* name = _root.Find("name"); name && name->IsString()) {
        _name = name->AsString();
    }
}

std::vector<std::string> ObjectTemplate::RootComponentTypes() const
{
    const ObjectTemplate* current = this;
    // Keeps the nested template alive while `current` points into it.
    std::shared_ptr<ObjectTemplate> held;
    // A checked template has no cycle; the bound only keeps an unchecked one from spinning.
    for (int depth = 0; depth < 64; ++depth) {
        const ContentValue* nested = current->_root.Find("template");
        if (!nested) {
            break;
        }
        held = nested->IsString() ? Resources::LoadTemplate(nested->AsString()) : nullptr;
        if (!held) {
            // A nested name that is no string or has no file gives an empty list.
            return {};
        }
        current = held.get();
    }
    std::vector<std::string> types;
    const ContentValue* components = current->_root.Find("components");
    if (!components || !components->IsArray()) {
        return types;
    }
    for (const ContentValue& component : components->Items()) {
        if (const ContentValue* type = component.Find("type"); type && type->IsString()) {
            types.push_back(type->AsString());
        }
    }
    return types;
}

} // namespace Engine
