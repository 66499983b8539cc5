/*
 * Bakes a TrueType file into one distance-field bitmap with glyph metrics and kerning, then lays
 * out UTF-8 lines from those tables without needing the font file again. Bake works in two passes:
 * the first makes each glyph and picks its place, the second copies the bitmaps and sets the atlas
 * coordinates, which depend on the final height. Layout and Measure share one walk over the text,
 * so a measured width matches the laid-out one.
 */
#include "engine/render/gles/FontAtlas.h"

#include "engine/log/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

namespace Engine {
namespace {

constexpr const char* BoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* RegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Glyphs are baked this many pixels per line; the padding holds the distance ramp around each glyph.
constexpr float BakePixels = 40.0f;
constexpr int Padding = 5;
constexpr unsigned char OnEdge = 128;
// Distance steps per pixel: 128 / 5 = 25.6, so the value falls from 128 at the edge to 0 exactly
// at the 5 pixel padding.
constexpr float DistanceScale = static_cast<float>(OnEdge) / Padding;
constexpr int AtlasWidth = 512;

std::vector<char32_t> CodePoints()
{
    std::vector<char32_t> points;
    for (char32_t c = 32; c < 127; ++c) {
        points.push_back(c);
    }
    // Starts after the Latin-1 control codes and the no-break space, U+00A0.
    for (char32_t c = 0xA1; c <= 0xFF; ++c) {
        points.push_back(c);
    }
    for (char32_t c : {U'\u2026', U'\u2022', U'\u2013', U'\u2014', U'\u2190', U'\u2192', U'\u2191', U'\u2193'}) {
        points.push_back(c);
    }
    return points;
}

/// Decodes one UTF-8 sequence at `i`, advancing it; a broken byte reads as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the number of bytes that follow; a stray continuation byte or
    // an invalid lead gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        // Only one byte is consumed on an error, so decoding picks up again at the next byte that
        // starts a sequence.
        ++i;
        return 0xFFFD;
    }
    // Keeps the lead byte's payload bits, and each following byte adds six: E2 80 A6 gives 2, then
    // 0x80, then 0x2026.
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        point = (point << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return point;
}

// The first code point fills the high half, so "AV" and "VA" have different keys.
std::uint64_t PairKey(char32_t a, char32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

} // namespace

const FontAtlas* FontAtlas::Default()
{
    static std::once_flag once;
    static std::unique_ptr<FontAtlas> atlas;
    // Runs once even when several threads ask together. A failed bake is kept too: later calls
    // return null without trying again.
    std::call_once(once, [] {
        std::string whyBold;
        std::string whyRegular;
        atlas = Bake(BoldFontPath, &whyBold);
        if (!atlas) {
            atlas = Bake(RegularFontPath, &whyRegular);
        }
        if (!atlas) {
            Log::Error("No font for text: " + whyBold + "; " + whyRegular + " (install fonts-dejavu-core)");
        }
    });
    return atlas.get();
}

std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& path, std::string* whyNot)
{
    const auto fail = [&](const std::string& reason) -> std::unique_ptr<FontAtlas> {
        if (whyNot) {
            *whyNot = path + ": " + reason;
        }
        return nullptr;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail("cannot be read");
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font;
    // The empty check comes first because the font functions read the data directly. The font info
    // points into the data rather than copying it, so the data has to live until baking ends.
    if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        return fail("is not a TrueType font");
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, BakePixels);
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Font units times scale gives bake pixels, and dividing by 40 gives line heights: 30 pixels
    // become 0.75.
    atlas->_ascent = static_cast<float>(ascent) * scale / BakePixels;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A font without an "H" keeps the default cap height.
    if (stbtt_GetCodepointBox(&font, 'H', &x0, &y0, &x1, &y1)) {
        atlas->_capHeight = static_cast<float>(y1) * scale / BakePixels;
    }

    // Shelf packing: glyphs left to right in rows as tall as their tallest; the atlas grows downwards.
    struct Baked {
        char32_t point;
        unsigned char* sdf;
        int w, h, x, y;
    };
    std::vector<Baked> baked;
    int penX = 0, penY = 0, rowHeight = 0;
    const std::vector<char32_t> points = CodePoints();
    for (char32_t point : points) {
        const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(point));
        // Index 0 is the font's missing glyph. Such code points are left out, except "?", which
        // Find needs as its fallback.
        if (index == 0 && point != U'?') {
            continue;
        }
        Glyph glyph;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, index, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale / BakePixels;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&font, scale, index, Padding, OnEdge, DistanceScale, &w, &h, &xoff, &yoff);
        // A glyph with no outline, such as the space, has no bitmap; it is stored with its advance
        // alone and stays invisible.
        if (sdf && w > 0 && h > 0) {
            // Starts a new row when the glyph would cross the right side: 490 + 30 passes 512. The
            // extra pixel between glyphs and rows keeps filtered sampling from picking up a
            // neighbour.
            if (penX + w > AtlasWidth) {
                penX = 0;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            baked.push_back({point, sdf, w, h, penX, penY});
            glyph.visible = true;
            glyph.x0 = static_cast<float>(xoff) / BakePixels;
            glyph.x1 = static_cast<float>(xoff + w) / BakePixels;
            // The bitmap offset runs downwards from the baseline, so it is negated: offset -30
            // with height 40 gives -0.25 to 0.75. The box includes the padding, so quads are
            // larger than the visible glyph.
            glyph.y0 = -static_cast<float>(yoff + h) / BakePixels;
            glyph.y1 = -static_cast<float>(yoff) / BakePixels;
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        } else if (sdf) {
            stbtt_FreeSDF(sdf, nullptr);
        }
        atlas->_glyphs.emplace(point, glyph);
    }
    int height = 1;
    // Rounds the height up to a power of two: 300 used rows give 512.
    while (height < penY + rowHeight) {
        height *= 2;
    }
    atlas->_width = AtlasWidth;
    atlas->_height = height;
    atlas->_pixels.assign(static_cast<std::size_t>(AtlasWidth) * static_cast<std::size_t>(height), 0);
    for (const Baked& b : baked) {
        for (int row = 0; row < b.h; ++row) {
            std::copy_n(b.sdf + row * b.w, b.w,
                        atlas->_pixels.begin() + static_cast<std::ptrdiff_t>((b.y + row) * AtlasWidth + b.x));
        }
        stbtt_FreeSDF(b.sdf, nullptr);
        Glyph& glyph = atlas->_glyphs[b.point];
        glyph.u0 = static_cast<float>(b.x) / AtlasWidth;
        glyph.u1 = static_cast<float>(b.x + b.w) / AtlasWidth;
        // Bitmap rows run downwards, so v0, paired with the quad's bottom y0, is the larger value.
        glyph.v0 = static_cast<float>(b.y + b.h) / static_cast<float>(height);
        glyph.v1 = static_cast<float>(b.y) / static_cast<float>(height);
    }
    // Kerning of the printable ASCII pairs, which is what the game's texts are made of.
    for (char32_t a = 33; a < 127; ++a) {
        for (char32_t b = 33; b < 127; ++b) {
            const int kern = stbtt_GetCodepointKernAdvance(&font, static_cast<int>(a), static_cast<int>(b));
            // Only non-zero pairs are stored; Walk treats an absent pair as no kerning.
            if (kern != 0) {
                atlas->_kerning.emplace(PairKey(a, b), static_cast<float>(kern) * scale / BakePixels);
            }
        }
    }
    return atlas;
}

// Bake always stores "?", so a baked atlas finds a glyph for every code point.
const FontAtlas::Glyph* FontAtlas::Find(char32_t codePoint) const
{
    if (auto found = _glyphs.find(codePoint); found != _glyphs.end()) {
        return &found->second;
    }
    if (auto fallback = _glyphs.find(U'?'); fallback != _glyphs.end()) {
        return &fallback->second;
    }
    return nullptr;
}

// Moves a pen along the line and hands each visible glyph to the callback with the pen position
// already kerned. Returns the final pen, which is the advance width.
template <class OnGlyph>
float FontAtlas::Walk(std::string_view utf8, OnGlyph&& onGlyph) const
{
    float pen = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Advances the index by at least one byte, so the loop ends on broken text too.
        const char32_t point = NextCodePoint(utf8, i);
        const Glyph* glyph = Find(point);
        if (!glyph) {
            continue;
        }
        // Zero means no glyph came before, so the first one is not kerned. Pairs use the text's
        // own code points, even where "?" is shown instead.
        if (previous) {
            if (auto kern = _kerning.find(PairKey(previous, point)); kern != _kerning.end()) {
                pen += kern->second;
            }
        }
        if (glyph->visible) {
            onGlyph(*glyph, pen);
        }
        pen += glyph->advance;
        previous = point;
    }
    return pen;
}

float FontAtlas::Layout(std::string_view utf8, std::vector<GlyphQuad>& out) const
{
    return Walk(utf8, [&](const Glyph& g, float pen) {
        // The pen moves only x; y stays relative to the baseline.
        out.push_back({pen + g.x0, g.y0, pen + g.x1, g.y1, g.u0, g.v0, g.u1, g.v1});
    });
}

float FontAtlas::Measure(std::string_view utf8) const
{
    return Walk(utf8, [](const Glyph&, float) {});
}

} // namespace Engine
