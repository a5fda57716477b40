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
        r.codepoints = decodeUtf8(text);
        r.size = size;
        return r;
    }

    FontFace face;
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

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
    EXPECT_EQ(decodeUtf8("A\xC3\xA9\xE2\x88\x9E"), (std::vector<int>{'A', 0xE9, 0x221E}));
    EXPECT_EQ(decodeUtf8("\xFFok\xE2\x88"), (std::vector<int>{0xFFFD, 'o', 'k', 0xFFFD, 0xFFFD}));
}

}  // namespace
}  // namespace app::desktop
