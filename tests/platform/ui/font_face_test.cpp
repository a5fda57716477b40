#include "platform/ui/font_face.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace {

using platform::FontFace;

std::vector<uint8_t> shippedFont() {
    std::ifstream in(std::string(NY_ASSETS) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lays out and rasterises every printable character at two sizes, as the window would.
void drawEverything(const FontFace& face) {
    std::vector<uint8_t> pixels;
    for (float size : {12.0f, 96.0f}) {
        const float scale = face.scale(size);
        for (int c = 32; c < 127; ++c) {
            int g = face.glyph(c);
            (void)face.advance(g);
            (void)face.kerning(g, face.glyph('A'));
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            face.glyphBox(g, scale, x0, y0, x1, y1);
            const int w = x1 - x0;
            const int h = y1 - y0;
            ASSERT_TRUE(w >= 0 && h >= 0 && w < 1000 && h < 1000) << c << ": " << w << " x " << h;
            pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            face.render(g, scale, pixels.data(), w, h, w);
        }
    }
}

TEST(FontFace, TheShippedFontHasItsMetricsAndDrawsItsLetters) {
    FontFace face;
    std::string why;
    ASSERT_TRUE(face.load(shippedFont(), 7, &why)) << why;
    EXPECT_EQ(face.id(), 7);
    EXPECT_GT(face.ascent(), 0);
    EXPECT_LT(face.descent(), 0);
    EXPECT_NEAR(face.scale(2048), 1.0f, 1e-6f);  // DejaVu has 2048 units to the em
    EXPECT_GT(face.advance(face.glyph('W')), face.advance(face.glyph('i')));
    EXPECT_EQ(face.glyph(0x10FFFF), face.glyph('?'));

    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    face.glyphBox(face.glyph('H'), face.scale(40), x0, y0, x1, y1);
    ASSERT_GT(x1 - x0, 15);
    ASSERT_GT(y1 - y0, 20);
    EXPECT_LE(y1, 1) << "H stands on the baseline";
    std::vector<uint8_t> pixels(static_cast<std::size_t>((x1 - x0) * (y1 - y0)), 0);
    face.render(face.glyph('H'), face.scale(40), pixels.data(), x1 - x0, y1 - y0, x1 - x0);
    // The two stems are ink from top to bottom; the gap between them above the bar is not.
    const int w = x1 - x0;
    const int top = 2;
    EXPECT_GT(pixels[static_cast<std::size_t>(top * w + 3)], 200);
    EXPECT_LT(pixels[static_cast<std::size_t>(top * w + w / 2)], 30);
    drawEverything(face);
}

// Cut short anywhere in the tables that drawing needs, the font is refused with a reason; cut in
// the last ones (names, glyph names, hinting, which the game does not use) it may still load. Either
// way nothing reads past its bytes (ASan watches this run).
TEST(FontFace, ACutShortFontIsRefusedWithTheReason) {
    const std::vector<uint8_t> whole = shippedFont();
    struct Case {
        std::size_t length;
        bool refused;
    } cases[] = {{0, true},      {11, true},     {12, true},      {200, true},
                 {1000, true},   {10000, true},  {100000, true},  {400000, true},
                 {600000, true}, {660000, true}, {700000, false}, {whole.size() - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        FontFace face;
        std::string why;
        const bool loaded = face.load(
            std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length)), 1,
            &why);
        if (c.refused) {
            EXPECT_FALSE(loaded);
            EXPECT_FALSE(why.empty());
        }
        drawEverything(face);
    }
}

TEST(FontFace, RandomBytesInTheHeaderNeverReadOutOfBounds) {
    const std::vector<uint8_t> whole = shippedFont();
    std::mt19937 random(27);
    int refused = 0;
    for (int round = 0; round < 64; ++round) {
        std::vector<uint8_t> bytes = whole;
        for (int i = 0; i < 50; ++i) {
            bytes[random() % 512] = static_cast<uint8_t>(random());
        }
        FontFace face;
        std::string why;
        if (!face.load(std::move(bytes), 1, &why)) {
            EXPECT_FALSE(why.empty());
            ++refused;
        }
        drawEverything(face);
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
