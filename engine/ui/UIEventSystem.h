#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Engine {

class PointerInput;
class SceneObject;
class Selectable;

/// Routes the primary pointer to UI controls. Each Update it reads PointerInput::Current(): a press goes
/// to the topmost control under the pointer, later drags to that same control, and the release tells it
/// whether it landed on it again; a press and release on the same object also reach its click handlers
/// (IPointerClickHandler). Hit-testing needs no renderer, so headless runs click buttons too.
///
/// Topmost: canvases by sort order (then creation), inside a canvas later siblings and deeper children
/// over earlier ones. Touches are caught by active controls, images and texts that are raycast targets,
/// unless an enclosing canvas group does not block them; a caught touch reaches the nearest control on
/// the hit object or above it, and only if it and every enclosing group are interactable.
class UIEventSystem : public Component {
public:
    /// The topmost object catching a touch at a screen point, or null.
    static SceneObject* RaycastObject(Vec2 screen);
    /// The control a touch at a screen point would reach, or null.
    static Selectable* RaycastControl(Vec2 screen);

    /// One frame of pointer state; Update calls it with the current pointer.
    void Process(bool down, bool held, bool up, Vec2 position);

protected:
    void Update() override;

private:
    Handle<Selectable> _pressed;
    /// Where the press's click would go (see IPointerClickHandler).
    Handle<SceneObject> _pressedTarget;
};

} // namespace Engine
