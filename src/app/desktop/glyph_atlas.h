#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/ui/font_face.h"

namespace app::desktop {

// Glyphs rasterised on first use at the exact pixel size they are drawn at (so text stays crisp),
// packed in rows into one coverage texture. The texture starts a few rows high and doubles its
// height as rows fill, so a screen with little text keeps a small atlas in memory and on the GPU.
class GlyphAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // pixel box from the pen, y down
        bool empty = true;                     // nothing to draw (a blank)
    };

    // `width` pixels wide, growing up to `maxHeight` rows; the GPU texture is made by create().
    explicit GlyphAtlas(int width = 2048, int maxHeight = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    void create();
    // The glyph at `pixels` pixels per em (rounded to whole pixels, 1 to 400).
    const Glyph& glyph(const platform::FontFace& face, int glyph, float pixels);
    // Sends the glyphs added since the last call to the texture.
    void upload();
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Coverage, `width()` bytes a row, `height()` rows.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Called when the atlas is full, just before it grows or is cleared for new glyphs: whatever
    // still draws with the glyphs' old texture coordinates must be drawn now.
    void onFull(std::function<void()> beforeClear) { beforeClear_ = std::move(beforeClear); }

private:
    static constexpr int kFirstHeight = 128;

    bool place(int w, int h, int& x, int& y);
    // Doubles the height, keeping every glyph where it is; false at the largest height.
    bool grow();
    void reset();
    void specifyTexture();
    // Rows y0..y1 of the atlas as the texture takes them.
    const void* rows(int y0, int y1);

    GLuint texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    int maxHeight_ = 0;
    std::vector<uint8_t> pixels_;
    // Where the texture cannot swizzle: rows of it as white pixels with coverage as alpha.
    bool whiteRgba_ = false;
    std::vector<uint8_t> rgba_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
    int dirtyMinY_ = 0;
    int dirtyMaxY_ = 0;
    std::function<void()> beforeClear_;
};

}  // namespace app::desktop
