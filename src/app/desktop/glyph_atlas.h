#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "app/desktop/font_face.h"

namespace app::desktop {

// Glyphs rasterised on first use at the exact pixel size they are drawn at (so text stays crisp),
// packed in rows into one coverage texture.
class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // pixel box from the pen, y down
        bool empty = true;                     // nothing to draw (a blank)
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    void create(int size = 2048);
    // The glyph at `pixels` pixels per em (rounded to whole pixels, 1 to 400).
    const Glyph& glyph(const FontFace& face, int glyph, float pixels);
    // Sends the glyphs added since the last call to the texture.
    void upload();
    GLuint texture() const { return texture_; }
    // Called when the atlas is full, just before it is cleared for new glyphs: whatever still
    // draws the old ones must be drawn now.
    void onFull(std::function<void()> beforeClear) { beforeClear_ = std::move(beforeClear); }

private:
    bool place(int w, int h, int& x, int& y);
    void reset();

    GLuint texture_ = 0;
    int size_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
    int dirtyMinY_ = 0;
    int dirtyMaxY_ = 0;
    std::function<void()> beforeClear_;
};

}  // namespace app::desktop
