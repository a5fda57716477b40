// Feeds arbitrary bytes to the font reader as a font file from anywhere would reach it: a font
// that loads must lay out and rasterise every printable character at several sizes without
// reading outside its bytes or its pictures.
//
//   fuzz_font -max_total_time=600 CORPUS_DIR
#include <cstdint>
#include <vector>

#include "platform/ui/font_face.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::FontFace face;
    if (!face.load(std::vector<std::uint8_t>(data, data + size), 1)) {
        return 0;
    }
    std::vector<std::uint8_t> pixels;
    for (float px : {8.0f, 31.0f, 120.0f}) {
        const float scale = face.scale(px);
        for (int c = 32; c < 127; ++c) {
            const int glyph = face.glyph(c);
            (void)face.advance(glyph);
            (void)face.kerning(glyph, face.glyph('o'));
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            face.glyphBox(glyph, scale, x0, y0, x1, y1);
            const int w = x1 - x0;
            const int h = y1 - y0;
            if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
                continue;
            }
            pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            face.render(glyph, scale, pixels.data(), w, h, w);
        }
    }
    return 0;
}
