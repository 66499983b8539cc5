#pragma once

#include "core/haptics/HapticImpact.h"
#include "core/haptics/HapticNotification.h"
#include "core/haptics/IHapticBackend.h"
#include "core/haptics/TapticType.h"

namespace Nimbra {

/// The one platform-neutral way to ask for a short vibration. Requests go to the back-end of the
/// platform the app was built for: in this build AndroidHapticManager, which has no effect.
class CrossPlatformTaptic {
public:
    CrossPlatformTaptic() = delete;

    static void Impact(HapticImpact impact);
    static void Notification(HapticNotification kind);
    static void Selection();

    /// The plug-in value for a vibration kind: Light, Medium, Heavy for the impacts; Success, Warning,
    /// Error for the notifications; 0 for Selection and anything outside the enum.
    template <class T>
    static T Convert(TapticType tapticType);

    /// Plays one kind: impacts go to Impact, notifications to Notification, Selection to Selection;
    /// a value outside the enum does nothing.
    static void Call(TapticType tapticType);

    /// The player's switch: while off, every request is dropped before it reaches the back-end.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    /// The back-end requests go to; never null.
    static IHapticBackend& Backend();
    /// Routes requests to `backend` (kept by the caller, who must outlive its use), or back to this
    /// build's own back-end when null.
    static void SetBackend(IHapticBackend* backend);
};

template <class T>
T CrossPlatformTaptic::Convert(TapticType tapticType)
{
    switch (tapticType) {
    case TapticType::ImpactLight:
        return static_cast<T>(HapticImpact::Light);
    case TapticType::ImpactMedium:
        return static_cast<T>(HapticImpact::Medium);
    case TapticType::ImpactHeavy:
        return static_cast<T>(HapticImpact::Heavy);
    case TapticType::NotificationSuccess:
        return static_cast<T>(HapticNotification::Success);
    case TapticType::NotificationWarning:
        return static_cast<T>(HapticNotification::Warning);
    case TapticType::NotificationError:
        return static_cast<T>(HapticNotification::Error);
    default:
        return static_cast<T>(0);
    }
}

} // namespace Nimbra
