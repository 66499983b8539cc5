/*
 * Maps type names to factories and types back to names, with one separate pair of tables for each
 * base class. Add fills both tables; Create, Contains and Names go by name, and NameOf goes by
 * type.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/content/SettingsAsset.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <typeindex>

namespace Engine {
namespace {

// Both maps describe the same registrations. std::less<> lets byName be searched with a
// string_view without building a string.
template <class Base>
struct Entries {
    struct Entry {
        std::type_index type;
        typename TypeRegistry<Base>::Factory factory;
    };
    std::map<std::string, Entry, std::less<>> byName;
    std::map<std::type_index, std::string> byType;
};

// A function-local static, so it exists whenever the first Register runs (no static initialiser order).
template <class Base>
Entries<Base>& TheEntries()
{
    static Entries<Base> entries;
    return entries;
}

} // namespace

template <class Base>
void TypeRegistry<Base>::Add(const std::string& name, const std::type_info& type, Factory factory)
{
    auto& entries = TheEntries<Base>();
    auto byName = entries.byName.find(name);
    if (byName != entries.byName.end()) {
        // Registering the same pair again does nothing; the first factory stays.
        if (byName->second.type == std::type_index(type)) {
            return;
        }
        throw std::logic_error("Type name '" + name + "' is already registered for another type");
    }
    // Both conflicts are checked before either insert, so a refused name or type leaves the two
    // maps in step.
    auto byType = entries.byType.find(std::type_index(type));
    if (byType != entries.byType.end()) {
        throw std::logic_error("Type '" + name + "' is already registered as '" + byType->second + "'");
    }
    entries.byName.emplace(name, typename Entries<Base>::Entry{std::type_index(type), factory});
    entries.byType.emplace(std::type_index(type), name);
}

template <class Base>
std::unique_ptr<Base> TypeRegistry<Base>::Create(std::string_view name)
{
    auto& entries = TheEntries<Base>();
    auto it = entries.byName.find(name);
    // An unknown name gives null and does not throw; TreeBuilder turns that into a ContentError.
    return it == entries.byName.end() ? nullptr : it->second.factory();
}

template <class Base>
bool TypeRegistry<Base>::Contains(std::string_view name)
{
    auto& entries = TheEntries<Base>();
    return entries.byName.find(name) != entries.byName.end();
}

template <class Base>
const std::string& TypeRegistry<Base>::NameOf(const Base& object)
{
    // For a polymorphic base, typeid of a reference gives the object's actual type.
    return NameOf(typeid(object));
}

template <class Base>
const std::string& TypeRegistry<Base>::NameOf(const std::type_info& type)
{
    // Static, so the returned reference stays valid for a type that was never added.
    static const std::string unregistered;
    auto& entries = TheEntries<Base>();
    auto it = entries.byType.find(std::type_index(type));
    return it == entries.byType.end() ? unregistered : it->second;
}

template <class Base>
std::vector<std::string> TypeRegistry<Base>::Names()
{
    std::vector<std::string> names;
    // The map keeps its keys ordered, so the names come out sorted.
    for (const auto& [name, entry] : TheEntries<Base>().byName) {
        names.push_back(name);
    }
    return names;
}

// The member bodies live in this source file, so each base class in use needs its instantiation
// here.
template class TypeRegistry<Component>;
template class TypeRegistry<SettingsAsset>;

} // namespace Engine
