#include "app/desktop/glyph_atlas.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

GlyphAtlas::~GlyphAtlas() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
}

void GlyphAtlas::create(int size) {
    size_ = size;
    pixels_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha over white, so glyphs and sprites share one shader.
    GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    dirtyMinY_ = size;
    dirtyMaxY_ = 0;
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
    dirtyMinY_ = 0;
    dirtyMaxY_ = size_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_) {
        return false;
    }
    if (penX_ + w + 1 > size_) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > size_) {
        return false;
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const FontFace& face, int glyph, float pixels) {
    int px = static_cast<int>(std::lround(std::clamp(std::isfinite(pixels) ? pixels : 1.0f, 1.0f, 400.0f)));
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(face.id())) << 40) |
                   (static_cast<uint64_t>(px) << 24) | static_cast<uint64_t>(static_cast<uint32_t>(glyph) & 0xFFFFFF);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    Glyph g;
    float scale = face.scale(static_cast<float>(px));
    face.font().glyphBox(glyph, scale, g.x0, g.y0, g.x1, g.y1);
    int w = g.x1 - g.x0;
    int h = g.y1 - g.y0;
    if (w > 0 && h > 0 && texture_) {
        int x = 0;
        int y = 0;
        if (!place(w, h, x, y)) {
            if (beforeClear_) {
                beforeClear_();
            }
            reset();
            if (!place(w, h, x, y)) {
                return glyphs_[key] = g;
            }
        }
        face.font().render(glyph, scale, &pixels_[static_cast<size_t>(y) * static_cast<size_t>(size_) + static_cast<size_t>(x)],
                           w, h, size_);
        float inv = 1.0f / static_cast<float>(size_);
        g.u0 = static_cast<float>(x) * inv;
        g.v0 = static_cast<float>(y) * inv;
        g.u1 = static_cast<float>(x + w) * inv;
        g.v1 = static_cast<float>(y + h) * inv;
        g.empty = false;
        dirtyMinY_ = std::min(dirtyMinY_, y);
        dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
    }
    return glyphs_[key] = g;
}

void GlyphAtlas::upload() {
    if (dirtyMaxY_ <= dirtyMinY_ || !texture_) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, size_, dirtyMaxY_ - dirtyMinY_, GL_RED, GL_UNSIGNED_BYTE,
                    &pixels_[static_cast<size_t>(dirtyMinY_) * static_cast<size_t>(size_)]);
    dirtyMinY_ = size_;
    dirtyMaxY_ = 0;
}

}  // namespace app::desktop
