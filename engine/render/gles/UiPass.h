#pragma once

#include "engine/render/gles/FontAtlas.h"

#include <vector>

namespace Engine {

class QuadBatch;
class SceneObject;
struct RenderStats;

/// Every active canvas over the 3D frame, lowest sort order first, each in hierarchy order (parents
/// under children, earlier siblings under later ones), exactly where UIEventSystem hit-tests them:
/// rectangles come from RectTransform::ScreenRect. Images draw their colour over the filled part of
/// their rectangle, texts their string in their rectangle by their alignment; canvas group alphas
/// multiply down the tree. Controls' images get rounded corners and buttons a soft drop shadow. The
/// whole UI is one draw call.
class UiPass {
public:
    /// `width` and `height`: the frame in pixels, which must be the canvas's screen size.
    void Draw(int width, int height, QuadBatch& batch, const FontAtlas* font, RenderStats& stats);

private:
    void Walk(const SceneObject& object, float alpha, QuadBatch& batch, const FontAtlas* font);

    std::vector<GlyphQuad> _glyphs;
};

} // namespace Engine
