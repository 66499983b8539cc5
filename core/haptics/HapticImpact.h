#pragma once

#include <cstdint>

namespace Nimbra {

/// Strength of an impact vibration, as the phone haptics plug-in takes it.
enum class HapticImpact : std::int32_t {
    Light = 0,
    Medium = 1,
    Heavy = 2,
};

} // namespace Nimbra
