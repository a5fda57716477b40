/*
 * Packs glyph coverage into a growing bitmap and mirrors it in a GL texture. glyph() looks up a
 * face, size and glyph index, and on a miss finds room, renders into the CPU pixels and widens the
 * range of dirty rows; upload() later sends just those rows, so it must run before the new glyphs
 * are drawn. When room runs out the atlas first grows, which rescales the stored coordinates, and
 * at its largest height starts over empty. Both change or drop glyphs handed out earlier, which is
 * why the onFull callback runs before either.
 */
#include "app/desktop/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/gl_api.h"

namespace app::desktop {

GlyphAtlas::~GlyphAtlas() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
}

// `pixels_` is sized from `width_` and `height_`, which are declared before it and so are already
// set. The defaults start at 2048 x 128, one byte a pixel. A dirty range from `height_` to 0 means
// that nothing waits for upload.
GlyphAtlas::GlyphAtlas(int width, int maxHeight)
    : width_(std::max(width, 1)),
      height_(std::clamp(kFirstHeight, 1, std::max(maxHeight, 1))),
      maxHeight_(std::max(maxHeight, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0),
      dirtyMinY_(height_) {}

void GlyphAtlas::create() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha over white, so glyphs and sprites share one shader. WebGL has no
    // swizzle: there (and on every OpenGL ES, so that the desktop's ES runs test that path) the
    // texture holds white pixels with the coverage as alpha.
    whiteRgba_ = glEs();
    if (!whiteRgba_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    specifyTexture();
}

const void* GlyphAtlas::rows(int y0, int y1) {
    const uint8_t* coverage = &pixels_[static_cast<size_t>(y0) * static_cast<size_t>(width_)];
    if (!whiteRgba_) {
        return coverage;
    }
    // `y1` is exclusive. The result points into `pixels_` or `rgba_`, so it holds only until
    // either is next changed.
    size_t n = static_cast<size_t>(y1 - y0) * static_cast<size_t>(width_);
    rgba_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        rgba_[i * 4] = 255;
        rgba_[i * 4 + 1] = 255;
        rgba_[i * 4 + 2] = 255;
        rgba_[i * 4 + 3] = coverage[i];
    }
    return rgba_.data();
}

void GlyphAtlas::specifyTexture() {
    if (!texture_) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are `width_` bytes with no padding. With GL's default alignment of 4, a width of 2046
    // would be read as 2048 bytes a row and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, whiteRgba_ ? GL_RGBA8 : GL_R8, width_, height_, 0,
                 whiteRgba_ ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, rows(0, height_));
    // The whole bitmap has just been sent, so the dirty range is emptied.
    dirtyMinY_ = height_;
    dirtyMaxY_ = 0;
}

bool GlyphAtlas::grow() {
    if (height_ >= maxHeight_) {
        return false;
    }
    int grown = std::min(height_ * 2, maxHeight_);
    // Rows keep their place, so only the vertical texture coordinates shrink.
    float k = static_cast<float>(height_) / static_cast<float>(grown);
    // A glyph starting at row 64 of 128 has v0 = 0.5; after growth to 256 rows it is still at row
    // 64, so v0 becomes 0.25.
    for (auto& [key, g] : glyphs_) {
        g.v0 *= k;
        g.v1 *= k;
    }
    height_ = grown;
    // The width is unchanged, so existing rows keep their offsets and the new ones are added as
    // zeros at the end.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    specifyTexture();
    return true;
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    // Every row is marked, so the next upload also wipes old glyphs from the texture.
    dirtyMinY_ = 0;
    dirtyMaxY_ = height_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    // The 2 stands for the blank pixel on either side. A glyph failing here for its width cannot
    // be helped by growing.
    if (w + 2 > width_ || h + 2 > height_) {
        return false;
    }
    // One blank pixel is kept between glyphs so that linear filtering does not pick up a
    // neighbour. A glyph 10 wide placed at x = 1 fills columns 1 to 10, and the next starts at 12.
    if (penX_ + w + 1 > width_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // The pen may already have moved to a new row here; a retry after grow() goes on from that
    // row.
    if (penY_ + h + 1 > height_) {
        return false;
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const platform::FontFace& face, int glyph, float pixels) {
    // NaN and infinity become 1 before the clamp, since lround has no usable result for them. 12.5
    // rounds to 13, so nearby sizes share one entry.
    int px = static_cast<int>(std::lround(std::clamp(std::isfinite(pixels) ? pixels : 1.0f, 1.0f, 400.0f)));
    // The glyph index takes the low 24 bits, the size the 16 above them (400 fits easily) and the
    // face id the rest.
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(face.id())) << 40) |
                   (static_cast<uint64_t>(px) << 24) |
                   static_cast<uint64_t>(static_cast<uint32_t>(glyph) & 0xFFFFFF);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    Glyph g;
    float scale = face.scale(static_cast<float>(px));
    face.glyphBox(glyph, scale, g.x0, g.y0, g.x1, g.y1);
    int w = g.x1 - g.x0;
    int h = g.y1 - g.y0;
    if (w > 0 && h > 0) {
        int x = 0;
        int y = 0;
        if (!place(w, h, x, y)) {
            // Must run while the old coordinates still match the texture: grow() rescales them and
            // reset() hands their space to other glyphs.
            if (beforeClear_) {
                beforeClear_();
            }
            bool placed = false;
            while (!placed && grow()) {
                placed = place(w, h, x, y);
            }
            if (!placed) {
                reset();
                if (!place(w, h, x, y)) {
                    // Too large even for an empty atlas: it is cached as empty, so asking again
                    // does not clear the atlas again.
                    return glyphs_[key] = g;
                }
            }
        }
        face.render(glyph, scale,
                    &pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)],
                    w, h, width_);
        float invW = 1.0f / static_cast<float>(width_);
        float invH = 1.0f / static_cast<float>(height_);
        g.u0 = static_cast<float>(x) * invW;
        g.v0 = static_cast<float>(y) * invH;
        g.u1 = static_cast<float>(x + w) * invW;
        g.v1 = static_cast<float>(y + h) * invH;
        g.empty = false;
        dirtyMinY_ = std::min(dirtyMinY_, y);
        dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
    }
    // Blanks such as a space are cached too, with `empty` still true and no room taken.
    return glyphs_[key] = g;
}

void GlyphAtlas::upload() {
    if (dirtyMaxY_ <= dirtyMinY_ || !texture_) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, width_, dirtyMaxY_ - dirtyMinY_,
                    whiteRgba_ ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, rows(dirtyMinY_, dirtyMaxY_));
    dirtyMinY_ = height_;
    dirtyMaxY_ = 0;
}

}  // namespace app::desktop
