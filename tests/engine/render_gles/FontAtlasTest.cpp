#include "engine/render/gles/FontAtlas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// The font is one of the build's dependencies (fonts-dejavu-core): missing, these fail.
const FontAtlas& Font()
{
    const FontAtlas* font = FontAtlas::Default();
    if (!font) {
        throw std::runtime_error("no DejaVu Sans (fonts-dejavu-core)");
    }
    return *font;
}

TEST(FontAtlas, LinesAdvanceByTheirGlyphsAndLayOutInsideTheAtlas)
{
    const FontAtlas& font = Font();
    EXPECT_EQ(font.Measure(""), 0.0f);
    const float one = font.Measure("1");
    EXPECT_GT(one, 0.3f);
    EXPECT_LT(one, 1.0f);
    // Digits are tabular: a coin count keeps its width as it counts.
    EXPECT_FLOAT_EQ(font.Measure("1250"), font.Measure("8888"));
    // A space advances without ink.
    std::vector<GlyphQuad> quads;
    const float width = font.Layout("x 2", quads);
    EXPECT_EQ(quads.size(), 2u);
    EXPECT_GT(width, font.Measure("x2"));
    for (const GlyphQuad& q : quads) {
        EXPECT_LT(q.x0, q.x1);
        EXPECT_LT(q.y0, q.y1);
        for (float uv : {q.u0, q.u1, q.v0, q.v1}) {
            EXPECT_GE(uv, 0.0f);
            EXPECT_LE(uv, 1.0f);
        }
    }
    EXPECT_GT(quads[1].x0, quads[0].x1) << "the 2 comes after the x";
    EXPECT_GT(font.CapHeight(), 0.5f);
    EXPECT_LT(font.CapHeight(), font.Ascent());
}

TEST(FontAtlas, SignsItHasShowAndEverythingElseShowsAsAQuestionMark)
{
    const FontAtlas& font = Font();
    struct Case {
        const char* text;
        bool shownAsQuestionMark;
    };
    const Case cases[] = {
        {"\xC3\x97", false},     // × as in "×2"
        {"\xE2\x80\xA6", false}, // …
        {"\xC3\xA9", false},     // é
        {"\xE4\xB8\xAD", true},  // a CJK character the atlas does not hold
        {"\xC3", true},          // a sequence cut short
        {"\xFF", true},          // not UTF-8 at all
    };
    std::vector<GlyphQuad> question;
    font.Layout("?", question);
    ASSERT_EQ(question.size(), 1u);
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        font.Layout(c.text, quads);
        ASSERT_EQ(quads.size(), 1u) << c.text;
        EXPECT_EQ(quads[0].u0 == question[0].u0 && quads[0].v0 == question[0].v0, c.shownAsQuestionMark)
            << static_cast<int>(static_cast<unsigned char>(c.text[0]));
    }
}

} // namespace
} // namespace Engine
