#pragma once

#include "core/data/IJsonConverter.h"

namespace Nimbra {

/// The converter on the engine's own JSON serialiser. Stateless.
class HostJsonConverter final : public IJsonConverter {
public:
    std::string ToText(const Engine::JsonValue& value) const override;
    Engine::JsonValue FromText(std::string_view json) const override;
};

} // namespace Nimbra
