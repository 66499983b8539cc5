#pragma once

#include <concepts>
#include <type_traits>

namespace Nimbra::FlagExtensions {

/// True when every bit set in `valToCheck` is set in `val`; a `valToCheck` of 0 is always contained.
/// Serves 8-, 16-, 32- and 64-bit integers.
template <std::integral I>
constexpr bool HasFlag(I val, std::type_identity_t<I> valToCheck)
{
    return (val & valToCheck) == valToCheck;
}

} // namespace Nimbra::FlagExtensions
