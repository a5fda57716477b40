#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The few stb calls the front end makes, so that only stb_impl.cpp includes the stb headers.
namespace app::desktop {

bool stbWritePng(const std::string& file, int width, int height, const uint8_t* rgba);

// A TrueType font read by stb_truetype. Sizes are in pixels; y grows downwards in glyph boxes.
class StbFont {
public:
    StbFont();
    ~StbFont();
    StbFont(const StbFont&) = delete;
    StbFont& operator=(const StbFont&) = delete;

    // Keeps the bytes (shared with whoever else holds them). False when they are not a font
    // stb_truetype can read.
    bool load(std::shared_ptr<const std::vector<uint8_t>> bytes);

    float scaleForPixelHeight(float pixels) const;  // font units to pixels for an em of `pixels`
    // Font units above and below the baseline (descent is negative) and between lines.
    void verticalMetrics(int& ascent, int& descent, int& lineGap) const;
    int glyphIndex(int codepoint) const;  // 0 for a character the font lacks
    int advance(int glyph) const;         // font units
    int kerning(int glyph, int next) const;  // font units
    // The glyph's pixel box at `scale`, relative to the pen on the baseline.
    void glyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
    // Rasterises the glyph into `out` (8-bit coverage, `stride` bytes a row).
    void render(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app::desktop
