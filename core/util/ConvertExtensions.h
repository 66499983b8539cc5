#pragma once

#include "engine/content/EnumNames.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Nimbra::ConvertExtensions {

constexpr int ToInt(bool value) { return value ? 1 : 0; }
/// Every value other than 0 is true.
constexpr bool ToBool(int value) { return value != 0; }

/// The member of T whose name is exactly `value`, as content spells it; std::invalid_argument otherwise.
template <Engine::NamedEnum T>
T StringToEnum(std::string_view value)
{
    for (const auto& [name, member] : Engine::EnumNames<T>::Entries()) {
        if (name == value) {
            return member;
        }
    }
    throw std::invalid_argument("'" + std::string(value) + "' names no member of " +
                                std::string(Engine::EnumNames<T>::TypeName()));
}

} // namespace Nimbra::ConvertExtensions
