/*
 * Follows one glyph, a W at size 40, through the life of a small atlas: drawn first, again after
 * the atlas has grown, and again after it has been filled at its largest height. `boxOf` turns
 * texture coordinates into pixels and `coverage` copies those pixels, so the copies can be
 * compared between stages. Growth must keep the glyph's place and pixels, while filling up at full
 * height must keep just the pixels.
 */
#include "app/desktop/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace app::desktop {
namespace {

// The pixel box a glyph's texture coordinates point at in the atlas as it is now.
struct Box {
    int x0, y0, x1, y1;
};

// Coordinates are fractions of the current size, so the glyph must be fetched at the atlas's
// present height: row 64 is 0.5 at height 128 but 0.25 at 256. Rounding matters, as a product like
// 31.999 would be cut to 31.
Box boxOf(const GlyphAtlas& atlas, const GlyphAtlas::Glyph& g) {
    auto px = [](float t, int size) { return static_cast<int>(std::lround(t * static_cast<float>(size))); };
    return {px(g.u0, atlas.width()), px(g.v0, atlas.height()), px(g.u1, atlas.width()),
            px(g.v1, atlas.height())};
}

// One byte per pixel, row by row; the right and bottom edges are not part of the box.
std::vector<uint8_t> coverage(const GlyphAtlas& atlas, const Box& b) {
    std::vector<uint8_t> out;
    for (int y = b.y0; y < b.y1; ++y) {
        for (int x = b.x0; x < b.x1; ++x) {
            out.push_back(atlas.pixels()[static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) +
                                         static_cast<size_t>(x)]);
        }
    }
    return out;
}

TEST(GlyphAtlasTest, GrowingKeepsEarlierGlyphsWhereTheyWereAndClearsOnlyAtTheLargestHeight) {
    std::ifstream in(std::string(NY_ASSETS) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::FontFace face;
    ASSERT_TRUE(face.load(bytes, 1));

    GlyphAtlas atlas(128, 512);
    int startHeight = atlas.height();
    ASSERT_LT(startHeight, 512);
    int clears = 0;
    atlas.onFull([&] { ++clears; });

    // A copy, not a reference, because the atlas is about to change. Its box and pixels are also
    // taken now, while the coordinates still fit the height.
    const GlyphAtlas::Glyph first = atlas.glyph(face, face.glyph('W'), 40);
    ASSERT_FALSE(first.empty);
    Box before = boxOf(atlas, first);
    std::vector<uint8_t> pixels = coverage(atlas, before);

    // Enough large glyphs to need more rows than the first height holds.
    int size = 40;
    // Every size needs new room for its letters. The limit of 120 ends the loop if the atlas never
    // grows, and the check below then fails.
    while (atlas.height() == startHeight && size < 120) {
        for (char c = 'A'; c <= 'Z'; ++c) {
            atlas.glyph(face, face.glyph(c), static_cast<float>(size));
        }
        ++size;
    }
    ASSERT_GT(atlas.height(), startHeight) << "the atlas never grew";
    // The callback has to come on growth as well, since a new height changes the coordinates of
    // glyphs already placed.
    EXPECT_GE(clears, 1) << "batched text must be drawn before the coordinates change";

    const GlyphAtlas::Glyph& again = atlas.glyph(face, face.glyph('W'), 40);
    Box after = boxOf(atlas, again);
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.y0, before.y0);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.y1, before.y1);
    EXPECT_EQ(coverage(atlas, after), pixels);
    EXPECT_EQ(atlas.pixels().size(),
              static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()));

    // At the largest height a full atlas starts over: glyphs drawn later are still whole.
    for (int s = 40; atlas.height() < 512 || s < 200; ++s) {
        // Sizes go round between 20 and 119, and the loop runs on past 512 until `s` is 200, to
        // keep asking for room at full height.
        atlas.glyph(face, face.glyph('M'), static_cast<float>(s % 100 + 20));
        atlas.glyph(face, face.glyph('Q'), static_cast<float>(s % 100 + 20));
    }
    EXPECT_EQ(atlas.height(), 512);
    const GlyphAtlas::Glyph& late = atlas.glyph(face, face.glyph('W'), 40);
    // Just the pixels are compared, as the glyph may sit somewhere else after a fresh start.
    EXPECT_EQ(coverage(atlas, boxOf(atlas, late)), pixels);
}

}  // namespace
}  // namespace app::desktop
