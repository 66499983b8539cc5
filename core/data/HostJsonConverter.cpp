/*
 * Passes both directions straight to the engine's serialiser; a parse error travels on to the
 * manager running the conversion.
 */
#include "core/data/HostJsonConverter.h"

#include "engine/json/JsonSerializer.h"

namespace Nimbra {

std::string HostJsonConverter::ToText(const Engine::JsonValue& value) const
{
    return Engine::JsonSerializer::ToJson(value);
}

Engine::JsonValue HostJsonConverter::FromText(std::string_view json) const
{
    return Engine::JsonSerializer::FromJson(json);
}

} // namespace Nimbra
