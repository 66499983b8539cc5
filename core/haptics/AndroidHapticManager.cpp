#include "core/haptics/AndroidHapticManager.h"

namespace Nimbra {

// Deliberately empty: a request from a button must never fail or slow the frame on a device without a
// vibration motor we can reach.
void AndroidHapticManager::Impact(HapticImpact) {}

void AndroidHapticManager::Notification(HapticNotification) {}

void AndroidHapticManager::Selection() {}

} // namespace Nimbra
