#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One TrueType font ready for layout and rasterising: metrics in font units, glyphs by character,
// glyph pictures at any size. Read by FreeType, which is made for files from anywhere: a damaged
// or cut-short font is refused at load with the reason, never read out of bounds.
class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False, with the reason in `why` (when given), when the bytes are not a font whose tables and
    // printable characters can all be read. The face keeps the bytes it is given; shared ones (a
    // font asset's) are not copied.
    bool load(std::shared_ptr<const std::vector<uint8_t>> bytes, int id, std::string* why = nullptr);
    bool load(std::vector<uint8_t> bytes, int id, std::string* why = nullptr);

    int id() const { return id_; }
    // Pixels per font unit for text of `size` pixels (an em of that height).
    float scale(float size) const;
    float ascent() const { return static_cast<float>(ascent_); }    // font units, above the baseline
    float descent() const { return static_cast<float>(descent_); }  // font units, below it (negative)
    float lineGap() const { return static_cast<float>(lineGap_); }  // font units
    // The glyph of a character; a missing one falls back to '?'.
    int glyph(int codepoint) const;
    float advance(int glyph) const;            // font units
    float kerning(int glyph, int next) const;  // font units
    // The glyph's pixel box at `scale`, relative to the pen on the baseline; y grows downwards.
    void glyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
    // Rasterises the glyph into `out` (8-bit coverage, `stride` bytes a row), clipped to the box
    // of `width` by `height` pixels.
    void render(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int id_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
};

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte and goes on.
std::vector<int> decodeUtf8(const std::string& text);

}  // namespace platform
