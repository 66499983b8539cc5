/*
 * Looks a name up in the component registry and then the settings registry, returning the first
 * match. Names are fetched afresh on each call.
 */
#include "core/util/TypeUtility.h"

#include "engine/content/TypeRegistry.h"
#include "engine/log/Log.h"

#include <exception>
#include <vector>

namespace Nimbra {
namespace {

struct TypeList {
    const char* label;
    RegisteredTypeKind kind;
    std::vector<std::string> (*names)();
};

bool NameMatches(const std::string& registered, std::string_view name)
{
    if (registered == name) {
        return true;
    }
    // For "Nimbra.Pool" the last dot is at 6, so "Pool" is compared. Only the last part counts:
    // "B.C" does not match "A.B.C".
    const std::size_t dot = registered.rfind('.');
    return dot != std::string::npos && std::string_view(registered).substr(dot + 1) == name;
}

} // namespace

std::optional<RegisteredType> TypeUtility::GetTypeByName(std::string_view name)
{
    // Table order decides ties between lists: a component "A.Pool" wins over a settings asset
    // named exactly "Pool".
    static const TypeList lists[] = {
        {"component types", RegisteredTypeKind::Component, &Engine::ComponentRegistry::Names},
        {"settings asset types", RegisteredTypeKind::SettingsAsset, &Engine::SettingsRegistry::Names},
    };
    for (const TypeList& list : lists) {
        std::vector<std::string> names;
        try {
            names = list.names();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Cannot read the ") + list.label + ": " + e.what());
            // One unreadable registry must not hide matches in the other.
            continue;
        }
        for (const std::string& registered : names) {
            if (NameMatches(registered, name)) {
                return RegisteredType{registered, list.kind};
            }
        }
    }
    return std::nullopt;
}

} // namespace Nimbra
