/*
 * Holds one process-wide screen size, from which scale and layout rectangle are computed on each
 * call, so a resize needs no notification.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/FieldVisitor.h"

#include <algorithm>

namespace Engine {

namespace {
Vec2 screenSize = Canvas::ReferenceResolution;
}

Vec2 Canvas::ScreenSize() { return screenSize; }

void Canvas::SetScreenSize(Vec2 pixels) { screenSize = pixels; }

float Canvas::ScaleFactor()
{
    // A 2160×2880 screen gives min(2, 1.5) = 1.5, hence a 1440×1920 layout.
    return std::min(screenSize.x / ReferenceResolution.x, screenSize.y / ReferenceResolution.y);
}

UIRect Canvas::LayoutRect()
{
    const float scale = ScaleFactor();
    // A zero-sized screen would otherwise divide by zero.
    return {Vec2::Zero, scale > 0.0f ? screenSize / scale : ReferenceResolution};
}

void Canvas::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("sortOrder", _sortOrder);
}

} // namespace Engine
