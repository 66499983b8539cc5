#pragma once

#include "engine/render/gles/FontAtlas.h"

#include <vector>

namespace Engine {

class QuadBatch;
class RenderSettings;
struct CameraView;
struct RenderStats;

/// Every enabled 3D text label of the loaded scenes (the bonus platforms' "x2"), in the plane of its
/// object: the text runs along the object's right axis, up its up axis, its baseline through the
/// object's position and its alignment deciding which end of the line sits there; read as printed
/// from behind, looking along the object's forward axis, and drawn from both sides, over a soft shadow
/// or glow like UI text, fogged like the surfaces around them. Depth tested, blended, no depth written; all labels in one draw call.
class LabelPass {
public:
    /// `beforeSmoothing`: the frame's edges are smoothed afterwards, and the labels are kept from it.
    void Draw(const CameraView& view, const RenderSettings& settings, QuadBatch& batch, const FontAtlas* font,
              RenderStats& stats, bool beforeSmoothing = false);

private:
    std::vector<GlyphQuad> _glyphs;
};

} // namespace Engine
