/*
 * Looks up registered types by name, with or without their namespace, and expects the full name
 * and kind back, or nothing when the name does not match exactly.
 */
#include "core/util/TypeUtility.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"

#include <gtest/gtest.h>

#include <optional>

using Nimbra::RegisteredType;
using Nimbra::RegisteredTypeKind;
using Nimbra::TypeUtility;

TEST(TypeUtility, FindsRegisteredTypesByFullOrShortName)
{
    // Both sets of types are registered before the first lookup, since the lookup finds registered
    // types.
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    struct Case {
        const char* name;
        // An empty optional means the name must find nothing.
        std::optional<RegisteredType> expected;
    };
    const Case cases[] = {
        {"Pool", RegisteredType{"Nimbra.Pool", RegisteredTypeKind::Component}},
        {"Nimbra.Pool", RegisteredType{"Nimbra.Pool", RegisteredTypeKind::Component}},
        {"NimbraSettings", RegisteredType{"Nimbra.NimbraSettings", RegisteredTypeKind::SettingsAsset}},
        {"ool", std::nullopt},       // a tail of a name is no name
        {"Nimbra", std::nullopt},    // nor is the prefix
        {"pool", std::nullopt},      // names are case-sensitive
        {"", std::nullopt},
        {"NoSuchType", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeUtility::GetTypeByName(c.name), c.expected) << c.name;
    }
}
