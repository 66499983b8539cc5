#pragma once

#include <cstdint>

namespace Nimbra {

/// Kind of notification vibration, as the phone haptics plug-in takes it.
enum class HapticNotification : std::int32_t {
    Success = 0,
    Warning = 1,
    Error = 2,
};

} // namespace Nimbra
