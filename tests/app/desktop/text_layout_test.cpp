#include "app/desktop/text_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace app::desktop {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(NY_ASSETS) + "/fonts/DejaVuSans.ttf", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(face.load(bytes, 1)) << "the shipped font must load";
    }

    LayoutRun run(const std::string& text, float size = 20) {
        LayoutRun r;
        r.face = &face;
        r.codepoints = platform::decodeUtf8(text);
        r.size = size;
        return r;
    }

    platform::FontFace face;
};

TEST_F(TextLayoutTest, WordsWrapAtTheBoxWidthAndBlanksAreNotDrawn) {
    TextBlock one = layoutText({run("Stunt score 12480")}, 0, 0, 0, 0);
    EXPECT_EQ(one.lines, 1);
    EXPECT_EQ(one.glyphs.size(), 15u);  // two blanks take room but draw nothing

    TextBlock wrapped = layoutText({run("Stunt score 12480")}, one.width * 0.75f, 100, 0, 0);
    ASSERT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, one.width * 0.75f + 0.01f);
    // "12480" begins the second line at the left edge, one line lower.
    const PlacedGlyph& first2 = wrapped.glyphs[10];
    EXPECT_FLOAT_EQ(first2.x, 0);
    EXPECT_GT(first2.y, wrapped.glyphs[0].y + 15);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    TextBlock left = layoutText({run("Go")}, 300, 100, 0, 0);
    TextBlock centre = layoutText({run("Go")}, 300, 100, 1, 1);
    TextBlock right = layoutText({run("Go")}, 300, 100, 2, 2);
    ASSERT_EQ(left.glyphs.size(), 2u);
    float width = left.width;
    EXPECT_FLOAT_EQ(left.glyphs[0].x, 0);
    EXPECT_NEAR(centre.glyphs[0].x, (300 - width) / 2, 1e-3);
    EXPECT_NEAR(right.glyphs[0].x, 300 - width, 1e-3);
    EXPECT_NEAR(centre.glyphs[0].y - left.glyphs[0].y, (100 - left.height) / 2, 1e-3);
    EXPECT_NEAR(right.glyphs[0].y - left.glyphs[0].y, 100 - left.height, 1e-3);
}

TEST_F(TextLayoutTest, RunsKeepTheirSizeAndColourAndNewlinesBreak) {
    LayoutRun big = run("128\n", 38);
    big.color = {1, 0, 0, 1};
    LayoutRun small = run("km/h", 16);
    TextBlock block = layoutText({big, small}, 200, 0, 1, 0);
    ASSERT_EQ(block.lines, 2);
    ASSERT_EQ(block.glyphs.size(), 7u);
    EXPECT_EQ(block.glyphs[0].color.g, 0);
    EXPECT_EQ(block.glyphs[0].size, 38);
    EXPECT_EQ(block.glyphs[6].size, 16);
    EXPECT_GT(block.glyphs[3].y, block.glyphs[0].y);
}

// Each pen is the previous pen plus the previous glyph's advance plus the pair's kerning, so a
// kerned glyph moves towards its left neighbour and the glyph after it keeps its own spacing.
TEST_F(TextLayoutTest, KerningMovesTheSecondGlyphOfAPair) {
    const float size = 26;
    const float scale = face.scale(size);
    int pairsKerned = 0;
    for (const std::string text : {"Test video ad", "Total", "HEALTH", "YARD"}) {
        SCOPED_TRACE(text);
        TextBlock block = layoutText({run(text, size)}, 0, 0, 0, 0);
        std::vector<int> glyphs;
        for (int cp : platform::decodeUtf8(text)) {
            glyphs.push_back(face.glyph(cp));
        }
        float pen = 0;
        size_t placed = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0) {
                float kern = face.kerning(glyphs[i - 1], glyphs[i]);
                pairsKerned += kern < 0 ? 1 : 0;
                pen += kern * scale;
            }
            if (text[i] != ' ') {
                ASSERT_LT(placed, block.glyphs.size());
                EXPECT_EQ(block.glyphs[placed].glyph, glyphs[i]);
                EXPECT_NEAR(block.glyphs[placed].x, pen, 1e-3) << "glyph " << i;
                ++placed;
            }
            pen += face.advance(glyphs[i]) * scale;
        }
        EXPECT_EQ(placed, block.glyphs.size());
        EXPECT_NEAR(block.width, pen, 1e-3);
    }
    // "Te", "To", "LT" and "YA" kern in the shipped font, so the check above is not idle.
    EXPECT_GE(pairsKerned, 4);

    // In "Te" the e sits closer to the T than the T's advance, and the s follows the e by exactly
    // the e's advance.
    TextBlock te = layoutText({run("Test", size)}, 0, 0, 0, 0);
    ASSERT_EQ(te.glyphs.size(), 4u);
    EXPECT_LT(te.glyphs[1].x, face.advance(face.glyph('T')) * scale - 1);
    EXPECT_NEAR(te.glyphs[2].x - te.glyphs[1].x, face.advance(face.glyph('e')) * scale, 1e-3);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
    EXPECT_EQ(platform::decodeUtf8("A\xC3\xA9\xE2\x88\x9E"), (std::vector<int>{'A', 0xE9, 0x221E}));
    EXPECT_EQ(platform::decodeUtf8("\xFFok\xE2\x88"), (std::vector<int>{0xFFFD, 'o', 'k', 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace app::desktop
