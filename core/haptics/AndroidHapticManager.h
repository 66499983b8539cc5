#pragma once

#include "core/haptics/HapticImpact.h"
#include "core/haptics/HapticNotification.h"

namespace Nimbra {

/// The haptics back-end of this build. It has no vibration to drive, so every request is dropped.
class AndroidHapticManager {
public:
    AndroidHapticManager() = delete;

    static void Impact(HapticImpact impact);
    static void Notification(HapticNotification kind);
    static void Selection();
};

} // namespace Nimbra
