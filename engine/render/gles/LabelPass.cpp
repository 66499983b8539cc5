/*
 * Gathers the visible labels of loaded scenes into a quad batch and draws them with one flush. The
 * batch is shared with the UI pass, so it is cleared before filling. Each label's glyphs are laid
 * out into a reused scratch vector, shifted for alignment and placed by the object's world matrix.
 */
#include "engine/render/gles/LabelPass.h"

#include "engine/render/RenderList.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesApi.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/ext/matrix_transform.hpp>

namespace Engine {

void LabelPass::Draw(const CameraView& view, const RenderSettings& settings, QuadBatch& batch, const FontAtlas* font,
                     RenderStats& stats, bool beforeSmoothing)
{
    if (!font || RenderList<TextLabel3D>::Items().empty()) {
        return;
    }
    batch.Clear();
    for (const TextLabel3D* label : RenderList<TextLabel3D>::Items()) {
        const Scene* scene = label->GetSceneObject().GetScene();
        if (!scene || !scene->IsLoaded() || label->Text().empty() || label->GetColor().a <= 0.0f) {
            continue;
        }
        _glyphs.clear();
        const float width = font->Layout(label->Text(), _glyphs);
        const float start = label->Alignment() == TextAlignment::Left     ? 0.0f
                            : label->Alignment() == TextAlignment::Center ? -width * 0.5f
                                                                          : -width;
        const float size = label->FontSize();
        // The scale applies before the world matrix and covers the alignment shift too: at size 2,
        // a start of -1.5 lands at -3 in the object's space.
        const glm::mat4 transform = glm::scale(WorldMatrix(label->GetTransform()), glm::vec3(size, size, size));
        batch.AddText(_glyphs, {start, 0.0f}, 1.0f, label->GetColor(), transform);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended glyph quads must not write depth, or their transparent parts would hide things drawn
    // later behind them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    batch.Flush(view.viewProjection, font, stats, &settings, view.position, beforeSmoothing);
    glDepthMask(GL_TRUE);
}

} // namespace Engine
