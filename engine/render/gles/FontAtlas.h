#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// One glyph of a laid-out line: its quad in units of the font size (1 = one line's height, x to the
/// right, y up from the baseline) and its corners in the atlas (0..1, v down the bitmap).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

/// A font baked once into a single-channel signed-distance atlas (stb_truetype): 0.5 is the glyph's
/// edge, higher inside. Distances rather than coverage keep text sharp from a small HUD counter to a
/// label filling the screen, from one bake. Covers printable ASCII, Latin-1 and a few signs ("×", "…").
class FontAtlas {
public:
    /// The UI and label font (DejaVu Sans Bold, else DejaVu Sans), baked on first use and kept for the
    /// run. Null, with the reason logged once, when neither file can be read.
    static const FontAtlas* Default();

    /// Bakes the TrueType file at `path`; null with the reason in `whyNot`.
    static std::unique_ptr<FontAtlas> Bake(const std::string& path, std::string* whyNot = nullptr);

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Width × Height distance values, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }

    /// Appends the quads of one line starting at x = 0 on the baseline and returns its advance width,
    /// both in units of the font size. Code points the atlas lacks show as "?".
    float Layout(std::string_view utf8, std::vector<GlyphQuad>& out) const;
    /// The advance width of a line, in units of the font size.
    float Measure(std::string_view utf8) const;
    /// Height of capitals above the baseline, in units of the font size: what centres a line by eye.
    float CapHeight() const { return _capHeight; }
    /// Height of the tallest glyphs above the baseline, in units of the font size.
    float Ascent() const { return _ascent; }

private:
    struct Glyph {
        float advance = 0.0f;
        // Quad relative to the pen, font-size units, y up.
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        bool visible = false;
    };

    const Glyph* Find(char32_t codePoint) const;
    template <class OnGlyph>
    float Walk(std::string_view utf8, OnGlyph&& onGlyph) const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning;
    float _capHeight = 0.7f;
    float _ascent = 0.8f;
};

} // namespace Engine
