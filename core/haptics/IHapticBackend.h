#pragma once

#include "core/haptics/HapticImpact.h"
#include "core/haptics/HapticNotification.h"

namespace Nimbra {

/// The platform side of a vibration request. Each phone family brings its own; the desktop build's
/// does nothing.
class IHapticBackend {
public:
    virtual ~IHapticBackend() = default;

    virtual void Impact(HapticImpact impact) = 0;
    virtual void Notification(HapticNotification kind) = 0;
    virtual void Selection() = 0;
};

} // namespace Nimbra
