/*
 * Turns rectangles and glyphs into triangles in one CPU-side list and draws them with one program,
 * one vertex layout and one draw call. AddRect and AddGlyph both append through Push, and AddText
 * calls AddGlyph twice per glyph; Flush then streams the list to the GPU and empties it. The sign
 * of shape.x tells the two kinds of quad apart, so they can be mixed freely and still cover one
 * another in the order they were added. Construction, Flush and destruction issue GL calls, so the
 * context has to be current for them.
 */
#include "engine/render/gles/QuadBatch.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/gles/FontAtlas.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/RenderStats.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstddef>

namespace Engine {
namespace {

// shape.x below zero marks a glyph; a rectangle keeps its edge softness there.
constexpr float GlyphMark = -1.0f;

// Behind text: the shadow's drop as a fraction of the text's size, and the alphas of shadow and glow
// as fractions of the text's.
constexpr float TextShadowDrop = 0.05f;
constexpr float TextShadowAlpha = 0.3f;
constexpr float TextGlowAlpha = 0.6f;

} // namespace

QuadBatch::QuadBatch() : _program("quads", GlesShaders::QuadVertex, GlesShaders::QuadFragment)
{
    _viewProjection = _program.Uniform("uViewProjection");
    _atlas = _program.Uniform("uAtlas");
    _cameraPosition = _program.Uniform("uCameraPosition");
    _fogColor = _program.Uniform("uFogColor");
    _fog = _program.Uniform("uFog");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so the
    // buffer is bound first and Flush needs no attribute setup. The locations 0 to 3 must match
    // the vertex shader's inputs.
    constexpr GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch()
{
    glDeleteTextures(1, &_atlasTexture);
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void QuadBatch::Push(const glm::mat4& transform, glm::vec2 corner, glm::vec2 uv, Rgba color, const float shape[4])
{
    // Transforming here lets quads with different transforms share a draw call. The resulting w is
    // dropped, so the transform must be affine, not a projection.
    const glm::vec4 p = transform * glm::vec4(corner, 0.0f, 1.0f);
    _vertices.push_back({{p.x, p.y, p.z}, {uv.x, uv.y}, {color.r, color.g, color.b, color.a},
                         {shape[0], shape[1], shape[2], shape[3]}});
}

void QuadBatch::AddRect(glm::vec2 min, glm::vec2 max, Rgba color, float radius, float softness,
                        const glm::mat4& transform)
{
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) {
        return;
    }
    // The soft ramp reaches outwards, so the quad grows by it; uv is the offset from the centre.
    const glm::vec2 half = (max - min) * 0.5f;
    const glm::vec2 center = (max + min) * 0.5f;
    const float grow = softness * 0.5f + 1.0f;
    // Softness is held at zero or above because a negative shape.x would read as a glyph. The
    // radius cannot pass the shorter half side: a 100 by 20 rectangle asking for 22 gets 10, which
    // makes fully round ends.
    const float shape[4] = {std::max(softness, 0.0f), half.x, half.y, std::clamp(radius, 0.0f, std::min(half.x, half.y))};
    const glm::vec2 lo = min - grow;
    const glm::vec2 hi = max + grow;
    const glm::vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
    for (const glm::vec2& c : corners) {
        Push(transform, c, c - center, color, shape);
    }
}

void QuadBatch::AddGlyph(const GlyphQuad& g, glm::vec2 origin, float size, Rgba color, const glm::mat4& transform,
                         GlyphEdge edge)
{
    if (color.a <= 0.0f) {
        return;
    }
    const float shape[4] = {GlyphMark, edge.edge, edge.softness, 0.0f};
    // Glyph boxes are in units of the text size: an x0 of 0.5 at size 40 starts 20 units right of
    // the origin.
    const glm::vec2 lo = origin + glm::vec2(g.x0, g.y0) * size;
    const glm::vec2 hi = origin + glm::vec2(g.x1, g.y1) * size;
    Push(transform, lo, {g.u0, g.v0}, color, shape);
    Push(transform, {hi.x, lo.y}, {g.u1, g.v0}, color, shape);
    Push(transform, hi, {g.u1, g.v1}, color, shape);
    Push(transform, lo, {g.u0, g.v0}, color, shape);
    Push(transform, hi, {g.u1, g.v1}, color, shape);
    Push(transform, {lo.x, hi.y}, {g.u0, g.v1}, color, shape);
}

void QuadBatch::AddText(const std::vector<GlyphQuad>& glyphs, glm::vec2 origin, float size, Rgba color,
                        const glm::mat4& transform)
{
    // Weighted brightness decides the backing: pure green (0.59) counts as light and gets a
    // shadow, pure red (0.3) counts as dark and gets a glow.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.45f;
    const Rgba backing = light ? Rgba{0.0f, 0.0f, 0.0f, TextShadowAlpha * color.a}
                               : Rgba{1.0f, 1.0f, 1.0f, TextGlowAlpha * color.a};
    const glm::vec2 drop = light ? glm::vec2(0.0f, -size * TextShadowDrop) : glm::vec2(0.0f);
    const GlyphEdge edge = light ? GlyphEdge::Shadow() : GlyphEdge::Glow();
    // The backings of the whole line go in first; drawn glyph by glyph, one letter's shadow would
    // fall over the letter before it.
    for (const GlyphQuad& glyph : glyphs) {
        AddGlyph(glyph, origin + drop, size, backing, transform, edge);
    }
    for (const GlyphQuad& glyph : glyphs) {
        AddGlyph(glyph, origin, size, color, transform);
    }
}

void QuadBatch::UploadAtlas(const FontAtlas& atlas)
{
    if (!_atlasTexture) {
        glGenTextures(1, &_atlasTexture);
    }
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // Rows are single bytes with no padding; the default alignment of 4 would skew the picture at
    // widths that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    // There are no mipmaps, and the default minifying filter needs them: without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Flush compares this address, so the same atlas object is not uploaded a second time.
    _uploaded = &atlas;
}

void QuadBatch::Flush(const glm::mat4& viewProjection, const FontAtlas* atlas, RenderStats& stats,
                      const RenderSettings* fog, glm::vec3 eye, bool keepFromSmoothing)
{
    if (_vertices.empty()) {
        return;
    }
    if (atlas && atlas != _uploaded) {
        UploadAtlas(*atlas);
    }
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glActiveTexture(GL_TEXTURE0);
    // UploadAtlas binds on whichever unit happens to be active, so the atlas is bound again here
    // on unit 0, where the sampler looks.
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glUniform1i(_atlas, 0);
    glUniform3f(_cameraPosition, eye.x, eye.y, eye.z);
    if (fog) {
        glUniform3f(_fogColor, fog->fogColor.r, fog->fogColor.g, fog->fogColor.b);
        glUniform3f(_fog, fog->fogStart, fog->fogEnd, fog->fogEnabled ? 1.0f : 0.0f);
    } else {
        glUniform3f(_fog, 0.0f, 1.0f, 0.0f);
    }
    // For a quad of alpha 0.75 over a frame alpha of 1, the usual factors give 0.75 + 0.25 = 1,
    // while keepFromSmoothing leaves 0.25.
    glEnable(GL_BLEND);
    // Colour blends over the frame; alpha accumulates coverage, so a read-back frame stays opaque (or,
    // before edge smoothing, marks what is not to be smoothed).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, keepFromSmoothing ? GL_ZERO : GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Fresh storage at each flush fits any number of vertices and spares the driver waiting for an
    // earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    _vertices.clear();
}

} // namespace Engine
