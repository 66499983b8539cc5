#pragma once

#include "engine/math/Rgba.h"
#include "engine/render/gles/GlesProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Engine {

class FontAtlas;
class RenderSettings;
struct GlyphQuad;
struct RenderStats;

/// How a glyph's edge is cut from the distance field: the glyph itself, or bolder, softer copies of it
/// for a drop shadow or a glow behind it.
struct GlyphEdge {
    float edge = 0.5f;
    float softness = 0.0f;

    static constexpr GlyphEdge Shadow() { return {0.42f, 0.06f}; }
    static constexpr GlyphEdge Glow() { return {0.2f, 0.12f}; }
};

/// Flat quads gathered over a pass and drawn in one call, in the order they were added: rounded
/// rectangles with a soft edge (UI panels, buttons, bars) and glyphs from the font atlas. The UI draws
/// it in screen pixels, the 3D labels in world space; the caller sets depth and cull state.
class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void Clear() { _vertices.clear(); }
    bool Empty() const { return _vertices.empty(); }

    /// A rectangle in the z = 0 plane of `transform`: `min` and `max` corners; `radius` rounds its
    /// corners and `softness` widens the edge ramp (both in the rectangle's own units; a softness of a
    /// pixel or so just smooths the edge).
    void AddRect(glm::vec2 min, glm::vec2 max, Rgba color, float radius, float softness,
                 const glm::mat4& transform = glm::mat4(1.0f));
    /// One glyph quad, scaled by `size` and moved to `origin` (in the rectangle's units), in the z = 0
    /// plane of `transform`.
    void AddGlyph(const GlyphQuad& glyph, glm::vec2 origin, float size, Rgba color,
                  const glm::mat4& transform = glm::mat4(1.0f), GlyphEdge edge = GlyphEdge());
    /// A laid-out line of glyphs as AddGlyph places them, over a soft drop shadow when the colour is
    /// light or a soft glow when it is dark: text stays legible over a busy track.
    void AddText(const std::vector<GlyphQuad>& glyphs, glm::vec2 origin, float size, Rgba color,
                 const glm::mat4& transform = glm::mat4(1.0f));

    /// Draws everything added since Clear through `viewProjection` with alpha blending and clears.
    /// Uploads the atlas on first use. One draw call, counted in `stats`. With `fog` (the world's
    /// labels, seen from `eye`), quads fade into the fog like the surfaces around them. With
    /// `keepFromSmoothing`, the frame's alpha loses the quads' coverage instead of gaining it: the edge
    /// smoothing leaves what they drew as it is (EdgeSmoothPass), text being smooth already.
    void Flush(const glm::mat4& viewProjection, const FontAtlas* atlas, RenderStats& stats,
               const RenderSettings* fog = nullptr, glm::vec3 eye = glm::vec3(0.0f), bool keepFromSmoothing = false);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
        float shape[4];
    };

    void Push(const glm::mat4& transform, glm::vec2 corner, glm::vec2 uv, Rgba color, const float shape[4]);
    void UploadAtlas(const FontAtlas& atlas);

    GlesProgram _program;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
    GLuint _atlasTexture = 0;
    const FontAtlas* _uploaded = nullptr;
    GLint _viewProjection = -1;
    GLint _atlas = -1;
    GLint _cameraPosition = -1;
    GLint _fogColor = -1;
    GLint _fog = -1;
    std::vector<Vertex> _vertices;
};

} // namespace Engine
