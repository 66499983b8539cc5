#include "engine/ui/UIEventSystem.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SnapshotList.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <vector>

namespace Engine {

namespace {

/// Whether a component of type T on `object` passes `test`. Walks the components in place: the tests
/// only read flags, so no list is needed and a raycast allocates nothing.
template <class T, class Test>
bool AnyComponent(const SceneObject& object, Test&& test)
{
    for (const auto& component : object.Components()) {
        if (const auto* t = component->template As<const T>(); t && test(*t)) {
            return true;
        }
    }
    return false;
}

bool CatchesTouches(const SceneObject& object)
{
    return AnyComponent<Image>(object, [](const Image& image) { return image.IsActiveAndEnabled() && image.RaycastTarget(); }) ||
           AnyComponent<Text>(object, [](const Text& text) { return text.IsActiveAndEnabled() && text.RaycastTarget(); }) ||
           AnyComponent<Selectable>(object, [](const Selectable& control) { return control.IsActiveAndEnabled(); });
}

// Depth-first in drawing order, so the last hit is the topmost.
void Walk(SceneObject& object, Vec2 screen, SceneObject*& topmost)
{
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (CatchesTouches(object)) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (rect && rect->IsActiveAndEnabled() && rect->ScreenRect().Contains(screen) &&
            CanvasGroup::Effective(object).blocksRaycasts) {
            topmost = &object;
        }
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        SceneObject& child = transform.GetChild(i).GetSceneObject();
        // A nested canvas is walked on its own, in its sort order.
        if (!child.GetComponent<Canvas>()) {
            Walk(child, screen, topmost);
        }
    }
}

// The object a click at this touch belongs to: the nearest one at or above the touched element with a
// control or a click handler on it; null when there is none, or when its control cannot be used now.
SceneObject* ClickTarget(SceneObject* hit)
{
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& object = t->GetSceneObject();
        bool handles = false;
        for (const auto& component : object.Components()) {
            if (auto* control = component->As<Selectable>(); control && control->IsActiveAndEnabled()) {
                return control->IsInteractableNow() ? &object : nullptr;
            }
            handles = handles || (component->As<IPointerClickHandler>() && component->IsActiveAndEnabled());
        }
        if (handles) {
            return &object;
        }
    }
    return nullptr;
}

void RaiseClick(SceneObject& object)
{
    for (const auto& component : object.Components()) {
        if (auto* handler = component->As<IPointerClickHandler>(); handler && component->IsActiveAndEnabled()) {
            handler->OnPointerClick();
        }
    }
}

} // namespace

SceneObject* UIEventSystem::RaycastObject(Vec2 screen)
{
    const SnapshotList<Canvas*> canvases([](std::vector<Canvas*>& list) {
        FindObjectsOfType(list);
        std::erase_if(list, [](const Canvas* canvas) { return !canvas->IsActiveAndEnabled(); });
        // Stable by sort order, as an insertion sort: a handful of canvases, and no scratch buffer to
        // allocate the way std::stable_sort does.
        for (std::size_t i = 1; i < list.size(); ++i) {
            Canvas* canvas = list[i];
            std::size_t j = i;
            for (; j > 0 && canvas->SortOrder() < list[j - 1]->SortOrder(); --j) {
                list[j] = list[j - 1];
            }
            list[j] = canvas;
        }
    });
    SceneObject* topmost = nullptr;
    for (Canvas* canvas : canvases) {
        Walk(canvas->GetSceneObject(), screen, topmost);
    }
    return topmost;
}

Selectable* UIEventSystem::RaycastControl(Vec2 screen)
{
    SceneObject* hit = RaycastObject(screen);
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        for (const auto& component : t->GetSceneObject().Components()) {
            auto* control = component->As<Selectable>();
            if (control && control->IsActiveAndEnabled()) {
                return control->IsInteractableNow() ? control : nullptr;
            }
        }
    }
    return nullptr;
}

void UIEventSystem::Process(bool down, bool held, bool up, Vec2 position)
{
    if (down) {
        Selectable* control = RaycastControl(position);
        _pressed = Handle<Selectable>(control);
        _pressedTarget = Handle<SceneObject>(ClickTarget(RaycastObject(position)));
        if (control) {
            control->OnPointerDown(position);
        }
    } else if (held) {
        if (Selectable* control = _pressed.Get()) {
            control->OnPointerDrag(position);
        }
    }
    if (up) {
        Selectable* control = _pressed.Get();
        const Handle<SceneObject> targetHandle = _pressedTarget;
        SceneObject* target = targetHandle.Get();
        _pressed = nullptr;
        _pressedTarget = nullptr;
        // Decided before the control hears the release, which may hide or move the screen it is on.
        const bool clicked = target && ClickTarget(RaycastObject(position)) == target;
        if (control) {
            control->OnPointerUp(position, RaycastControl(position) == control);
        }
        if (clicked) {
            if (SceneObject* still = targetHandle.Get()) {
                RaiseClick(*still);
            }
        }
    }
}

void UIEventSystem::Update()
{
    if (const PointerInput* pointer = PointerInput::Current()) {
        Process(pointer->Down(), pointer->Held(), pointer->Up(), pointer->Position());
    }
}

} // namespace Engine
