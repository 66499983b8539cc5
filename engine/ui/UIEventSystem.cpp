#include "engine/ui/UIEventSystem.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine {

namespace {

bool CatchesTouches(const SceneObject& object)
{
    for (const Image* image : object.GetComponents<Image>()) {
        if (image->IsActiveAndEnabled() && image->RaycastTarget()) {
            return true;
        }
    }
    for (const Text* text : object.GetComponents<Text>()) {
        if (text->IsActiveAndEnabled() && text->RaycastTarget()) {
            return true;
        }
    }
    for (const Selectable* control : object.GetComponents<Selectable>()) {
        if (control->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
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

} // namespace

SceneObject* UIEventSystem::RaycastObject(Vec2 screen)
{
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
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
        for (Selectable* control : t->GetSceneObject().GetComponents<Selectable>()) {
            if (control->IsActiveAndEnabled()) {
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
        _pressed = nullptr;
        if (control) {
            control->OnPointerUp(position, RaycastControl(position) == control);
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
