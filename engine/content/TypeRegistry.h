#pragma once

#include "engine/scene/FrameHooks.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;
class SettingsAsset;

/// Names the types content files may create ("Engine.Rigidbody", "Nimbra.NimbraSettings") and makes
/// fresh instances of them. Registration is explicit: each layer's RegisterTypes() calls Register for
/// its types, and calling it again is harmless.
template <class Base>
class TypeRegistry {
public:
    using Factory = std::unique_ptr<Base> (*)();

    /// Registers T under `name`. The same pair again is a no-op; the name taken by another type, or
    /// the type under another name, throws std::logic_error.
    template <class T>
    static void Register(const std::string& name)
    {
        static_assert(std::is_base_of_v<Base, T>, "registered type must derive from the registry's base");
        static_assert(std::is_default_constructible_v<T>, "content creates types through their default constructor");
        if constexpr (std::is_base_of_v<Component, T>) {
            NoteFrameHooks<T>();
        }
        Add(name, typeid(T), []() -> std::unique_ptr<Base> { return std::make_unique<T>(); });
    }

    /// A new instance of the type registered as `name`, or null when there is none.
    static std::unique_ptr<Base> Create(std::string_view name);
    static bool Contains(std::string_view name);

    /// Registered name of the object's exact type, or "" when that type is not registered. A reference
    /// into the registry, so resolving a template's "#Type" references while a pool instantiates rings
    /// copies no names.
    static const std::string& NameOf(const Base& object);
    static const std::string& NameOf(const std::type_info& type);
    template <class T>
    static const std::string& NameOf()
    {
        return NameOf(typeid(T));
    }

    /// Every registered name, sorted.
    static std::vector<std::string> Names();

    static void Add(const std::string& name, const std::type_info& type, Factory factory);
};

using ComponentRegistry = TypeRegistry<Component>;
using SettingsRegistry = TypeRegistry<SettingsAsset>;

extern template class TypeRegistry<Component>;
extern template class TypeRegistry<SettingsAsset>;

} // namespace Engine
