#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A UI control the pointer can press (buttons, sliders). The event system finds the topmost one under
/// the pointer and feeds it the press; positions are screen pixels.
class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    /// Its own flag, enabled and active, and every enclosing canvas group interactable.
    bool IsInteractableNow() const;

    virtual void OnPointerDown(Vec2 position) {}
    /// Every later frame the pointer stays down after pressing this control.
    virtual void OnPointerDrag(Vec2 position) {}
    /// `overSelf`: the release landed on this same control.
    virtual void OnPointerUp(Vec2 position, bool overSelf) {}

    /// Content fields: interactable.
    void Fields(FieldVisitor& v) override;

private:
    bool _interactable = true;
};

} // namespace Engine
