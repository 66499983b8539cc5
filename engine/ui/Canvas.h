#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIRect.h"

namespace Engine {

/// The root of a screen-space UI. Layouts are authored for a portrait reference screen of 1080×1920 and
/// scaled to the real screen by the smaller of the two ratios, so the whole reference layout always fits;
/// on a screen of another shape the spare room on the longer axis goes to the anchors. The canvas covers
/// the whole screen, origin bottom left.
class Canvas : public Component {
public:
    static constexpr Vec2 ReferenceResolution{1080.0f, 1920.0f};

    /// Screen size in pixels; the app sets it from its window (default: the reference resolution).
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 pixels);

    /// Screen pixels per reference unit.
    static float ScaleFactor();
    /// The screen in reference units: the rectangle the canvas's children are laid out in.
    static UIRect LayoutRect();

    /// Canvases with a higher sort order are drawn and hit over lower ones; equal orders by creation.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    /// Content fields: sortOrder.
    void Fields(FieldVisitor& v) override;

private:
    int _sortOrder = 0;
};

} // namespace Engine
