/*
 * Decides whether a control can be used now, from its own state and its enclosing canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractableNow() const
{
    // The walk up the ancestors comes last, skipped when a cheaper test fails.
    return _interactable && IsActiveAndEnabled() && CanvasGroup::Effective(GetSceneObject()).interactable;
}

void Selectable::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("interactable", _interactable);
}

} // namespace Engine
