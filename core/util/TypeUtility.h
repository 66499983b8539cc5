#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Nimbra {

/// Which type list of the platform a type was found in.
enum class RegisteredTypeKind { Component, SettingsAsset };

/// A type content can name: its registered name ("Nimbra.Pool") and the registry that makes it.
struct RegisteredType {
    std::string name;
    RegisteredTypeKind kind = RegisteredTypeKind::Component;
    bool operator==(const RegisteredType&) const = default;
};

/// Run-time type lookup by name over the platform's registries of named types.
class TypeUtility {
public:
    /// The first type, components before settings assets, whose registered name or last part of it
    /// ("Pool" for "Nimbra.Pool") equals `name`; nothing when none does. A registry whose type list
    /// cannot be read is skipped after an error line in the engine log.
    static std::optional<RegisteredType> GetTypeByName(std::string_view name);
};

} // namespace Nimbra
