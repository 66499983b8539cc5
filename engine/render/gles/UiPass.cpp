/*
 * Gathers the active canvases, sorts them and walks each one's object tree, appending images and
 * texts to a shared QuadBatch that is flushed once at the end. There is no depth test, so the
 * order of appending is the order of covering: an object before its children, an image before the
 * text on the same object. Alpha travels down the walk as a parameter, multiplied at each object
 * by its own canvas groups. Positions are pixels with the origin at the bottom left and y upwards.
 */
#include "engine/render/gles/UiPass.h"

#include "engine/render/gles/GlesApi.h"
#include "engine/render/gles/QuadBatch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <string_view>

namespace Engine {
namespace {

// Reference units (1080 × 1920 screen): the corner radius of controls, and their shadow's drop and blur.
constexpr float ControlCornerRadius = 22.0f;
constexpr float ShadowDrop = 8.0f;
constexpr float ShadowBlur = 14.0f;
constexpr float ShadowAlpha = 0.28f;
// Every other image's corners, unless it spans the whole screen on an axis (a backdrop).
constexpr float ImageCornerRadius = 10.0f;

/// Images that belong to a control (a button's face, a slider's track and fill) are rounded more.
bool PartOfControl(const SceneObject& object)
{
    if (object.GetComponent<Selectable>()) {
        return true;
    }
    // Looks one level up and no further: an image two levels below a control gets the smaller
    // radius.
    const Transform* parent = object.GetTransform().Parent();
    return parent && parent->GetSceneObject().GetComponent<Selectable>();
}

// Covers this object's groups alone, since Walk carries the product from above. Two enabled groups
// at 0.5 give 0.25; with no enabled group the result is 1.
float GroupAlpha(const SceneObject& object)
{
    float alpha = 1.0f;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->Enabled()) {
            alpha *= group->Alpha();
        }
    }
    return alpha;
}

void DrawImage(const Image& image, const UIRect& rect, float alpha, bool rounded, bool shadowed, QuadBatch& batch)
{
    Rgba color = image.Color();
    color.a *= alpha;
    glm::vec2 min{rect.min.x, rect.min.y};
    glm::vec2 max{rect.min.x + rect.size.x, rect.min.y + rect.size.y};
    // The filled part grows from the left or bottom edge: 200 pixels at 0.25 leave 50. At 0 the
    // rectangle is empty and AddRect drops both it and its shadow.
    const float fill = image.FillAmount();
    if (image.FillDirection() == ImageFillDirection::Horizontal) {
        max.x = min.x + rect.size.x * fill;
    } else {
        max.y = min.y + rect.size.y * fill;
    }
    const float scale = Canvas::ScaleFactor();
    const UIRect screen = {Vec2::Zero, Canvas::ScreenSize()};
    // Measured on the whole rectangle, not the filled part, so a backdrop keeps square corners at
    // any fill. Half a pixel of slack absorbs rounding in the layout.
    const bool backdrop = rect.size.x >= screen.size.x - 0.5f || rect.size.y >= screen.size.y - 0.5f;
    const float radius = backdrop ? 0.0f : (rounded ? ControlCornerRadius : ImageCornerRadius) * scale;
    if (shadowed) {
        const glm::vec2 drop{0.0f, -ShadowDrop * scale};
        // Added before the face so that the face covers it, and scaled by the image's alpha so
        // both fade together: at 0.5 the shadow has 0.14.
        batch.AddRect(min + drop, max + drop, {0.0f, 0.0f, 0.0f, ShadowAlpha * color.a}, radius, ShadowBlur * scale);
    }
    batch.AddRect(min, max, color, radius, 0.0f);
}

void DrawText(const Text& text, const UIRect& rect, float alpha, const FontAtlas& font, std::vector<GlyphQuad>& glyphs,
              QuadBatch& batch)
{
    const std::string& string = text.String();
    if (string.empty()) {
        return;
    }
    const float size = text.FontSize() * Canvas::ScaleFactor();
    Rgba color = text.Color();
    color.a *= alpha;
    const int lines = 1 + static_cast<int>(std::count(string.begin(), string.end(), '\n'));
    // This relies on the alignment values running row by row from the upper left: 5 gives column 2
    // and row 1, the middle right.
    const int anchor = static_cast<int>(text.Alignment());
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower
    const float top = rect.min.y + rect.size.y;
    // This is the first line's baseline; the loop steps down one text size per line. Centred
    // example: a rectangle from 0 to 100, two lines of size 20 and a cap height of 0.7 give 50 +
    // 10 - 7 = 53, then 33, so the capitals span 33 to 67 around the middle.
    float baseline = 0.0f;
    if (row == 0) {
        baseline = top - font.Ascent() * size;
    } else if (row == 1) {
        // Capitals centred by eye, the block of lines around the middle.
        baseline = rect.min.y + rect.size.y * 0.5f + (lines - 1) * size * 0.5f - font.CapHeight() * size * 0.5f;
    } else {
        baseline = rect.min.y + (1.0f - font.Ascent()) * size + (lines - 1) * size;
    }
    std::string_view rest = string;
    for (int line = 0; line < lines; ++line) {
        // Without a further newline, find returns npos, which min turns into the length of the
        // rest: the last line. A trailing newline yields an empty last line that still takes up
        // height.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view part = rest.substr(0, end);
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
        glyphs.clear();
        const float width = font.Layout(part, glyphs) * size;
        // Each line is aligned by its own width. A centred line wider than the rectangle sticks
        // out equally on both sides: 120 in 100 starts 10 pixels left of it.
        const float x = column == 0 ? rect.min.x : column == 1 ? rect.min.x + (rect.size.x - width) * 0.5f
                                                               : rect.min.x + rect.size.x - width;
        batch.AddText(glyphs, {x, baseline}, size, color);
        baseline -= size;
    }
}

} // namespace

void UiPass::Walk(const SceneObject& object, float alpha, QuadBatch& batch, const FontAtlas* font)
{
    // Returning here skips the whole subtree. A missing or disabled RectTransform below skips just
    // this object's own drawing, and its children are still walked.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    alpha *= GroupAlpha(object);
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect && rect->IsActiveAndEnabled() && alpha > 0.0f) {
        const UIRect screen = rect->ScreenRect();
        const Image* image = object.GetComponent<Image>();
        if (image && image->IsActiveAndEnabled()) {
            const Button* button = object.GetComponent<Button>();
            DrawImage(*image, screen, alpha, PartOfControl(object), button && button->IsActiveAndEnabled(), batch);
        }
        const Text* text = object.GetComponent<Text>();
        if (text && text->IsActiveAndEnabled() && font) {
            DrawText(*text, screen, alpha, *font, _glyphs, batch);
        }
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.GetChild(i).GetSceneObject();
        // A nested canvas is drawn on its own, in its sort order, as it is hit-tested.
        if (!child.GetComponent<Canvas>()) {
            Walk(child, alpha, batch, font);
        }
    }
}

void UiPass::Draw(int width, int height, QuadBatch& batch, const FontAtlas* font, RenderStats& stats)
{
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsActiveAndEnabled()) {
            canvases.push_back(canvas);
        }
    }
    if (canvases.empty()) {
        return;
    }
    // A stable sort keeps canvases of equal sort order in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    batch.Clear();
    for (const Canvas* canvas : canvases) {
        const SceneObject& object = canvas->GetSceneObject();
        // Groups above the canvas's own object fade it too.
        const Transform* parent = object.GetTransform().Parent();
        // Starts from the parent because Walk applies the canvas object's own groups; including
        // them here would count them twice.
        const float above = parent ? CanvasGroup::Effective(parent->GetSceneObject()).alpha : 1.0f;
        Walk(object, above, batch, font);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    batch.Flush(pixels, font, stats);
    // Depth writes come back on because glClear obeys the mask and could not clear depth
    // otherwise. Depth test and culling stay off for the next pass to set.
    glDepthMask(GL_TRUE);
}

} // namespace Engine
