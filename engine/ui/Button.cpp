/*
 * Turns a release over the button into a click if it is interactable then.
 */
#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerUp(Vec2 position, bool overSelf)
{
    if (overSelf && IsInteractableNow()) {
        _onAnyClick.Raise();
        _onClick.Raise();
    }
}

} // namespace Engine
