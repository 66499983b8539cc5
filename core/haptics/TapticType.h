#pragma once

#include "engine/content/EnumNames.h"

#include <cstdint>

namespace Nimbra {

/// One kind of short vibration, as content names it on a button.
enum class TapticType : std::int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
};

} // namespace Nimbra

SPIREL_ENUM_NAMES(Nimbra::TapticType, ImpactLight, ImpactMedium, ImpactHeavy, NotificationSuccess,
                  NotificationWarning, NotificationError, Selection)
