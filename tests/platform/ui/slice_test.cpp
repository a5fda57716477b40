/*
 * Checks how a bordered image is cut into up to nine quads, from bare geometry to the shipped
 * scenes. A DrawItem carries four screen corners, a sprite and a border in screen pixels, and
 * sliceQuads turns it into quads with positions and uv. Corners run bottom left, bottom right, top
 * right, top left in items and quads alike. Screen y grows downwards while uv y grows upwards.
 * Later tests follow the border from the Image and the canvas scale through collectDrawList, and
 * from JSON scene files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/world.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/draw_list.h"
#include "support/temp_folder.h"
#include "ui_fixture.h"

using namespace platform;
using nytest::UiFixture;
namespace fs = std::filesystem;

namespace {

// A sliced image of the rounded sprite (64 pixels, a border of 16 on every side) with its top left
// at the screen's origin, `w` x `h` screen pixels, its border drawn at `borderPx`.
DrawItem slicedItem(float w, float h, float borderPx) {
    // Two borders matter here: the sprite's own 16 of 64 pixels fixes where the uv is cut, and
    // sliceBorderPx fixes how large that strip is on the screen.
    DrawItem d;
    d.corners = {Vec2{0, h}, Vec2{w, h}, Vec2{w, 0}, Vec2{0, 0}};
    d.sprite = Sprite::generate("rounded");
    d.sliced = true;
    d.sliceBorderPx = {borderPx, borderPx, borderPx, borderPx};
    return d;
}

// Screen width and height of a quad.
Vec2 sizeOf(const SliceQuad& q) {
    // Holds for upright quads only, since width is read along x and height along y. The
    // quarter-turned image below would come out with a width of 0.
    return {q[1].position.x - q[0].position.x, q[0].position.y - q[3].position.y};
}

// When the pieces tile the rectangle, the sum equals its area; a gap or an overlap would shift it.
float screenArea(const std::vector<SliceQuad>& quads) {
    float sum = 0;
    for (const SliceQuad& q : quads) {
        Vec2 s = sizeOf(q);
        sum += s.x * s.y;
    }
    return sum;
}

TEST(Slice, CornersKeepTheirSizeWhateverTheRectangle) {
    // 33 leaves the middle 1 pixel wide between two borders of 16, and 40 leaves it 8 high; 64 x
    // 64 is the sprite at its own size.
    const Vec2 sizes[] = {{300, 100}, {64, 64}, {1000, 40}, {33, 500}};
    for (Vec2 size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        auto quads = sliceQuads(slicedItem(size.x, size.y, 16));
        ASSERT_EQ(quads.size(), 9u);
        EXPECT_NEAR(screenArea(quads), size.x * size.y, 1e-2);
        // Row by row from the bottom left: 0, 2, 6 and 8 are the corners, 4 the middle.
        for (int k : {0, 2, 6, 8}) {
            SCOPED_TRACE(k);
            Vec2 s = sizeOf(quads[static_cast<size_t>(k)]);
            EXPECT_NEAR(s.x, 16, 1e-3);
            EXPECT_NEAR(s.y, 16, 1e-3);
            // 16 of the sprite's 64 pixels are 0.25 in uv, however large the rectangle is.
            EXPECT_NEAR(quads[static_cast<size_t>(k)][2].uv.x - quads[static_cast<size_t>(k)][0].uv.x, 0.25f,
                        1e-6);
            EXPECT_NEAR(quads[static_cast<size_t>(k)][2].uv.y - quads[static_cast<size_t>(k)][0].uv.y, 0.25f,
                        1e-6);
        }
        // The middle takes up what the borders leave: 300 x 100 gives 268 x 68.
        Vec2 middle = sizeOf(quads[4]);
        EXPECT_NEAR(middle.x, size.x - 32, 1e-3);
        EXPECT_NEAR(middle.y, size.y - 32, 1e-3);
        // The bottom-left corner shows the sprite's bottom-left corner there.
        EXPECT_NEAR(quads[0][0].position.x, 0, 1e-4);
        EXPECT_NEAR(quads[0][0].position.y, size.y, 1e-4);
        EXPECT_FLOAT_EQ(quads[0][0].uv.x, 0);
        EXPECT_FLOAT_EQ(quads[0][0].uv.y, 0);
        // Piece 8 is the top right one and its corner 2 the outermost, so the uv ends at (1, 1)
        // there.
        EXPECT_FLOAT_EQ(quads[8][2].uv.x, 1);
        EXPECT_FLOAT_EQ(quads[8][2].uv.y, 1);
    }
}

// Each axis shrinks by its own factor. Two borders need 32 pixels, so the corners become 16 * 20 /
// 32 = 10 wide and 16 * 10 / 32 = 5 high.
TEST(Slice, BordersShrinkAlikeWhereTheRectangleIsTooSmall) {
    // 20 wide and 10 high against borders of 16: each half of the width and height is a corner.
    auto quads = sliceQuads(slicedItem(20, 10, 16));
    // Nothing is left for the middle row and column, and pieces without size are dropped, so four
    // corners remain.
    ASSERT_EQ(quads.size(), 4u);
    for (const SliceQuad& q : quads) {
        Vec2 s = sizeOf(q);
        EXPECT_NEAR(s.x, 10, 1e-4);
        EXPECT_NEAR(s.y, 5, 1e-4);
        // The corner is squeezed, not cropped: it still shows its full quarter of the sprite's
        // width.
        EXPECT_NEAR(q[2].uv.x - q[0].uv.x, 0.25f, 1e-6);
    }
    EXPECT_NEAR(screenArea(quads), 200, 1e-3);
    EXPECT_TRUE(sliceQuads(slicedItem(0, 50, 16)).empty());
}

// There are two ways to a single quad: the item is not marked as sliced, or its sprite has no
// border. The second item still carries 16 pixels in sliceBorderPx, which has no effect without a
// border in the sprite.
TEST(Slice, WithoutABorderTheWholeSpriteIsOneQuad) {
    DrawItem simple = slicedItem(300, 100, 16);
    simple.sliced = false;
    DrawItem plain = slicedItem(300, 100, 16);
    plain.sprite = Sprite::generate("star");
    for (const DrawItem& d : {simple, plain}) {
        auto quads = sliceQuads(d);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(screenArea(quads), 300 * 100, 1e-2);
        EXPECT_FLOAT_EQ(quads[0][2].uv.x, 1);
        EXPECT_FLOAT_EQ(quads[0][2].uv.y, 1);
    }
}

TEST(Slice, TurnedImagesSliceAlongTheirOwnEdges) {
    // A quarter turn: the rectangle's own x axis points up the screen.
    DrawItem d;
    // Corner 0 to corner 1 is the image's width, here 300 pixels up the screen, and its height
    // runs 100 pixels to the right.
    d.corners = {Vec2{100, 300}, Vec2{100, 0}, Vec2{200, 0}, Vec2{200, 300}};
    d.sprite = Sprite::generate("rounded");
    d.sliced = true;
    d.sliceBorderPx = {16, 16, 16, 16};
    auto quads = sliceQuads(d);
    ASSERT_EQ(quads.size(), 9u);
    // The bottom-left corner piece runs 16 pixels up the screen from (100, 300) and 16 right.
    nytest::expectNear(quads[0][0].position, {100, 300});
    nytest::expectNear(quads[0][1].position, {100, 284});
    nytest::expectNear(quads[0][3].position, {116, 300});
}

TEST_F(UiFixture, DrawListScalesTheBorderByCanvasAndMultiplier) {
    Object* panel = image("Panel", {0, 0}, {300, 64});
    auto* img = panel->getComponent<Image>();
    img->sprite = Sprite::generate("rounded");
    img->type = Image::Type::Sliced;
    ui.setScreenSize(2560, 1440);  // two screen pixels per canvas unit
    auto items = ui.collectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].sliced);
    EXPECT_FALSE(items[0].filled);
    // The sprite's border of 16 times the canvas scale of 2 gives 32 screen pixels.
    EXPECT_FLOAT_EQ(items[0].sliceBorderPx.left, 32);
    EXPECT_FLOAT_EQ(items[0].sliceBorderPx.top, 32);
    auto quads = sliceQuads(items[0]);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_NEAR(sizeOf(quads[0]).x, 32, 1e-3);
    // The panel is 300 * 2 = 600 pixels wide, less a border of 32 on either side.
    EXPECT_NEAR(sizeOf(quads[4]).x, 600 - 64, 1e-3);

    // The multiplier divides the border: 16 * 2 / 2 = 16.
    img->pixelsPerUnitMultiplier = 2;
    EXPECT_FLOAT_EQ(ui.collectDrawList()[0].sliceBorderPx.right, 16);
    // Zero cannot be divided by; the border comes out as it does for a multiplier of 1.
    img->pixelsPerUnitMultiplier = 0;
    EXPECT_FLOAT_EQ(ui.collectDrawList()[0].sliceBorderPx.bottom, 32);

    img->type = Image::Type::Simple;
    EXPECT_FALSE(ui.collectDrawList()[0].sliced);
    EXPECT_EQ(sliceQuads(ui.collectDrawList()[0]).size(), 1u);
}

TEST(Slice, SceneFilesSetTheTypeInTheNestedFields) {
    nytest::TempFolder temp;
    const fs::path& root = temp.path();
    fs::create_directories(root / "scenes");
    // The outer "type" names the component, so the Image's own type has to sit inside "fields".
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // scene loads.
    std::ofstream(root / "scenes" / "Panel.json") << R"({"scene": "Panel", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [
                {"type": "RectTransform", "sizeDelta": [400, 200]},
                {"type": "Image", "fields": {"type": "Sliced", "sprite": "generated:rounded",
                                             "pixelsPerUnitMultiplier": 0.5}}]}]}]})";
    registerUiTypes();
    World world;
    scene::registerSceneFiles(world, root);
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Panel", &error)) << error;
    auto* img = world.find("Canvas/Back")->getComponent<Image>();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->type, Image::Type::Sliced);
    auto items = world.system<UiSystem>().collectDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].sliced);
    // At a canvas scale of 1, a multiplier of 0.5 doubles the border: 16 / 0.5 = 32.
    EXPECT_FLOAT_EQ(items[0].sliceBorderPx.left, 32);
}

// Buttons and panels of the game use the rounded sprite; stretched whole, its corners would turn
// into ellipses.
TEST(Slice, TheGamesRoundedImagesAreSliced) {
    std::vector<fs::path> files;
    // Nothing is filtered by extension here, so every entry directly in scenes has to parse as
    // JSON. Prefabs are searched through their subfolders and filtered.
    for (const auto& e : fs::directory_iterator(fs::path(NY_ASSETS) / "scenes")) {
        files.push_back(e.path());
    }
    for (const auto& e : fs::recursive_directory_iterator(fs::path(NY_ASSETS) / "prefabs")) {
        if (e.path().extension() == ".json") {
            files.push_back(e.path());
        }
    }
    int rounded = 0;
    // A std::function, so that the lambda can call itself by name. `where` grows into a path such
    // as Panel.json/objects/0, which tells which image failed.
    std::function<void(const nlohmann::json&, const std::string&)> visit = [&](const nlohmann::json& j,
                                                                               const std::string& where) {
        if (j.is_object()) {
            if (j.value("type", "") == "Image") {
                // The sprite is looked up in either layout, nested or flat, so that a flat Image
                // with the rounded sprite is found and then fails the check below.
                const nlohmann::json& fields = j.contains("fields") ? j["fields"] : j;
                if (fields.value("sprite", "") == "generated:rounded") {
                    ++rounded;
                    EXPECT_TRUE(j.contains("fields") && fields.value("type", "") == "Sliced") << where;
                }
            }
            for (const auto& [key, value] : j.items()) {
                visit(value, where + "/" + key);
            }
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i) {
                visit(j[i], where + "/" + std::to_string(i));
            }
        }
    };
    for (const fs::path& file : files) {
        std::ifstream in(file);
        // With exceptions off, a syntax error gives a discarded value, which the next line reports
        // with the file's name.
        auto json = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << file;
        visit(json, file.filename().string());
    }
    // Without a lower bound the test would pass even if the walk found no rounded image at all.
    EXPECT_GE(rounded, 20);
}

}  // namespace
