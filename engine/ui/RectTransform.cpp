/*
 * Computes a UI element's rectangle from its anchors, pivot and size, recursing through the
 * ancestors for the parent rectangle. Nothing is cached, so each call reflects the current screen
 * size and hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

UIRect RectTransform::LayoutRect() const
{
    const SceneObject& object = GetSceneObject();
    if (object.GetComponent<Canvas>()) {
        return Canvas::LayoutRect();
    }
    UIRect parent = Canvas::LayoutRect();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        // Ancestors without a RectTransform are passed over; the first one found resolves its own
        // ancestors, so the loop stops there.
        if (const auto* rect = t->GetSceneObject().GetComponent<RectTransform>()) {
            parent = rect->LayoutRect();
            break;
        }
        if (t->GetSceneObject().GetComponent<Canvas>()) {
            break;
        }
    }
    const Vec2 anchorLow = parent.min + Scale(parent.size, _anchorMin);
    const Vec2 anchorSpan = Scale(parent.size, _anchorMax - _anchorMin);
    const Vec2 size = anchorSpan + _size;
    // With a parent 1080 wide at 0, anchors 0 and 1, size -40 and pivot 0.5, the width is 1040,
    // the pivot lands at 540 and the left edge at 20.
    const Vec2 pivotAt = anchorLow + Scale(anchorSpan, _pivot) + _anchoredPosition;
    return {pivotAt - Scale(size, _pivot), size};
}

UIRect RectTransform::ScreenRect() const
{
    const UIRect layout = LayoutRect();
    const float scale = Canvas::ScaleFactor();
    return {layout.min * scale, layout.size * scale};
}

void RectTransform::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("anchorMin", _anchorMin);
    v.Field("anchorMax", _anchorMax);
    v.Field("pivot", _pivot);
    v.Field("anchoredPosition", _anchoredPosition);
    v.Field("size", _size);
}

} // namespace Engine
