#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace Engine {

/// The place of a UI element inside its parent's rectangle, in reference units (see Canvas). The anchors
/// are fractions of the parent rectangle; the element's size is the anchors' span plus `size`; its pivot
/// sits at the anchors' pivot point plus `anchoredPosition`. The parent is the nearest ancestor with a
/// RectTransform, or the canvas; an object carrying the Canvas itself always covers the whole screen.
class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 anchor) { _anchorMin = anchor; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 anchor) { _anchorMax = anchor; }
    /// The point of the element (fractions of its own size) that anchoredPosition places; default centre.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { _anchoredPosition = position; }
    /// Added to the anchors' span: with both anchors equal it is the element's size.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }

    /// The rectangle in reference units, laid out through the parent chain.
    UIRect LayoutRect() const;
    /// The rectangle in screen pixels, origin bottom left.
    UIRect ScreenRect() const;

    /// Content fields: anchorMin, anchorMax, pivot, anchoredPosition, size.
    void Fields(FieldVisitor& v) override;

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _size{100.0f, 100.0f};
};

} // namespace Engine
