#pragma once

#include "core/haptics/TapticType.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"

namespace Nimbra {

/// Sits on a user-interface element and plays one kind of vibration each time the element is clicked.
class CrossPlatformTapticButton : public Engine::Component, public Engine::IPointerClickHandler {
public:
    /// The kind played on a click; Selection unless content says otherwise.
    TapticType GetTapticType() const { return _tapticType; }

    /// The element under this component was clicked (pointer down and up on it).
    void OnPointerClick() override;

    void Fields(Engine::FieldVisitor& v) override;

private:
    TapticType _tapticType = TapticType::Selection;
};

} // namespace Nimbra
