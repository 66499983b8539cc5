/*
 * Forwards a click on the element to the haptics service, using the kind that is exposed to the
 * field visitor.
 */
#include "core/haptics/CrossPlatformTapticButton.h"

#include "core/haptics/CrossPlatformTaptic.h"
#include "engine/content/FieldVisitor.h"

namespace Nimbra {

void CrossPlatformTapticButton::OnPointerClick() { CrossPlatformTaptic::Call(_tapticType); }

void CrossPlatformTapticButton::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_tapticType", _tapticType);
}

} // namespace Nimbra
