// The stb implementations the front end uses, compiled once here with their warnings silenced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/desktop/stb_api.h"

namespace app::desktop {

// Rows must be packed with no gap between them, since the stride passed is exactly width * 4
// bytes. stb reports failure as 0, which becomes false here.
bool stbWritePng(const std::string& file, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4) != 0;
}

// stb keeps a pointer into the font data instead of copying it, so the bytes must live as long as
// info does.
struct StbFont::Impl {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    stbtt_fontinfo info{};
};

StbFont::StbFont() : impl_(std::make_unique<Impl>()) {}
StbFont::~StbFont() = default;

bool StbFont::load(std::shared_ptr<const std::vector<uint8_t>> bytes) {
    impl_->bytes = std::move(bytes);
    // stb is given no length, so a missing or tiny buffer has to be refused before it reads the
    // header.
    if (!impl_->bytes || impl_->bytes->size() < 12) {
        return false;
    }
    const unsigned char* data = impl_->bytes->data();
    // Index 0 is the first font of a collection, or the font itself in a plain file; data that is
    // not a font gives -1.
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    return offset >= 0 && stbtt_InitFont(&impl_->info, data, offset) != 0;
}

float StbFont::scaleForPixelHeight(float pixels) const {
    // The size is that of the em square, not of ascent to descent: with 2048 units per em, 16
    // pixels give 16 / 2048 = 0.0078125.
    return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

void StbFont::verticalMetrics(int& ascent, int& descent, int& lineGap) const {
    // These are unscaled font units, and descent is normally negative, below the baseline.
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
}

int StbFont::glyphIndex(int codepoint) const { return stbtt_FindGlyphIndex(&impl_->info, codepoint); }

int StbFont::advance(int glyph) const {
    int adv = 0;
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    return adv;
}

int StbFont::kerning(int glyph, int next) const { return stbtt_GetGlyphKernAdvance(&impl_->info, glyph, next); }

void StbFont::glyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
}

void StbFont::render(int glyph, float scale, uint8_t* out, int width, int height, int stride) const {
    // Writes one coverage byte per pixel, so out must hold height rows of stride bytes.
    stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace app::desktop
