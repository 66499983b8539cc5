/*
 * Combines the canvas groups from an object up to its root into one state, computed on each call,
 * so flag and alpha changes show at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

CanvasGroup::State CanvasGroup::Effective(const SceneObject& object)
{
    State state;
    // The walk starts at the object itself, so its own group counts too.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        // In place rather than through a list: only flags are read, and touches ask this every frame.
        for (const auto& component : t->GetSceneObject().Components()) {
            const auto* group = component->As<const CanvasGroup>();
            // A disabled group is skipped, but the walk continues to its ancestors.
            if (!group || !group->Enabled()) {
                continue;
            }
            // Two nested groups at 0.5 give 0.25.
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
        }
    }
    return state;
}

void CanvasGroup::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("alpha", _alpha);
    v.Field("interactable", _interactable);
    v.Field("blocksRaycasts", _blocksRaycasts);
}

} // namespace Engine
