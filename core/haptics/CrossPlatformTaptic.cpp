#include "core/haptics/CrossPlatformTaptic.h"

#include "core/haptics/AndroidHapticManager.h"

#include <cstdint>

namespace Nimbra {
namespace {

// This build's back-end behind the interface, so a phone back-end can take its place unchanged.
class AndroidBackend final : public IHapticBackend {
public:
    void Impact(HapticImpact impact) override { AndroidHapticManager::Impact(impact); }
    void Notification(HapticNotification kind) override { AndroidHapticManager::Notification(kind); }
    void Selection() override { AndroidHapticManager::Selection(); }
};

AndroidBackend g_buildBackend;
IHapticBackend* g_backend = nullptr;
bool g_enabled = true;

} // namespace

IHapticBackend& CrossPlatformTaptic::Backend() { return g_backend ? *g_backend : g_buildBackend; }

void CrossPlatformTaptic::SetBackend(IHapticBackend* backend) { g_backend = backend; }

bool CrossPlatformTaptic::IsEnabled() { return g_enabled; }

void CrossPlatformTaptic::SetEnabled(bool enabled) { g_enabled = enabled; }

void CrossPlatformTaptic::Impact(HapticImpact impact)
{
    if (g_enabled) {
        Backend().Impact(impact);
    }
}

void CrossPlatformTaptic::Notification(HapticNotification kind)
{
    if (g_enabled) {
        Backend().Notification(kind);
    }
}

void CrossPlatformTaptic::Selection()
{
    if (g_enabled) {
        Backend().Selection();
    }
}

void CrossPlatformTaptic::Call(TapticType tapticType)
{
    // By range, so a value stored by a newer build that this one does not know plays nothing.
    const auto value = static_cast<std::int32_t>(tapticType);
    if (value >= 0 && value <= 2)
        Impact(Convert<HapticImpact>(tapticType));
    else if (value >= 3 && value <= 5)
        Notification(Convert<HapticNotification>(tapticType));
    else if (value == 6)
        Selection();
}

} // namespace Nimbra
