#pragma once

#include "engine/content/EnumNames.h"

#include <cstddef>

namespace Nimbra::EnumExtensions {

/// Number of named members of an enum declared with SPIREL_ENUM_NAMES.
template <Engine::NamedEnum T>
std::size_t GetEnumElementsCount()
{
    return Engine::EnumNames<T>::Entries().size();
}

/// Number of named members of the value's enum type.
template <Engine::NamedEnum T>
std::size_t GetEnumElementsCount(T)
{
    return GetEnumElementsCount<T>();
}

} // namespace Nimbra::EnumExtensions
