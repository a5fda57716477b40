/*
 * Checks how sprites and fonts get from an assets folder, or from a generated name, into memory,
 * and what a failed load reports. The fixture writes small files into a scratch folder, and the
 * tests load them through an AssetLibrary rooted there or through loadSpriteFile directly. A
 * failed load returns null and fills the error string with the path at fault and the reason. The
 * last tests need no folder: they draw the built-in shapes and load one by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/ui/register_types.h"
#include "platform/ui/ui_assets.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "support/temp_folder.h"
#pragma GCC diagnostic pop

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A scratch assets folder with a sprites/ and a fonts/ folder.
class Assets : public ::testing::Test {
protected:
    // The library member is already built when this body runs; the folders and the asset
    // registration only have to be there before the first load.
    Assets() {
        root = temp.path();
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "fonts");
        registerUiAssets();
    }
    // Opening truncates an existing file, so a test can rewrite the same path for each case. The
    // stream closes on return, which puts all the bytes in place before a load. The parent folder
    // has to exist.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        std::ofstream out(root / relative, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> png(int w, int h, const std::vector<uint8_t>& rgba) {
        std::vector<uint8_t> out;
        // The encoder hands its output to a C callback, so the lambda captures nothing and gets
        // the vector through ctx. It appends, which keeps the result right even if the data comes
        // in several pieces. The final argument is the row stride, 4 bytes for each pixel.
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* v = static_cast<std::vector<uint8_t>*>(ctx);
                v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
            },
            &out, w, h, 4, rgba.data(), w * 4);
        return out;
    }

    // The order of these members matters: library's initializer reads temp, and members are built
    // in the order of declaration. It also means that temp is destroyed last.
    nytest::TempFolder temp;
    fs::path root;
    AssetLibrary library{temp.path().string()};
};

TEST_F(Assets, PngLoadsAsRgbaRowsFromTheTop) {
    // 2 x 2: red, green on top; blue, half-clear white below.
    write("sprites/tiny.png",
          png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}));
    std::string error;
    auto asset = library.load("sprite", "sprites/tiny.png", error);
    auto sprite = std::dynamic_pointer_cast<Sprite>(asset);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->path, "sprites/tiny.png");
    // pixel(x, y) points at four bytes in the order red, green, blue, alpha, with y counted from
    // the top. So [1] at (1, 0) is the green of the top right pixel, and [3] below it is its
    // alpha.
    EXPECT_EQ(sprite->pixel(1, 0)[1], 255);
    EXPECT_EQ(sprite->pixel(0, 1)[2], 255);
    EXPECT_EQ(sprite->pixel(1, 1)[3], 128);
}

TEST_F(Assets, BadFilesAreLoadErrorsNamingThePath) {
    write("sprites/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    write("sprites/empty.png", {});
    struct Case {
        const char* path;
        const char* says;
    };
    // An empty file can be read but not decoded, while a missing one cannot be read; the two
    // messages keep these apart. Paths that climb out or are absolute are refused as paths, and an
    // unknown name after "generated:" has an error of its own.
    const Case cases[] = {
        {"sprites/broken.png", "cannot decode"}, {"sprites/empty.png", "cannot decode"},
        {"sprites/missing.png", "cannot read"},  {"../outside.png", "not a path inside"},
        {"/etc/passwd", "not a path inside"},    {"generated:teapot", "no such generated sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared anew for each case, so a message left by the one before cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(loadSpriteFile(library, c.path, error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(Assets, BorderComesFromTheJsonBesideThePng) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    write("sprites/panel.png", png(8, 8, white));
    write("sprites/plain.png", png(8, 8, white));
    // The order is left, bottom, right, top, and fractions are allowed. The file is found by the
    // picture's name with .json in place of .png.
    std::string border = R"({"border": [2, 3, 1.5, 0]})";
    write("sprites/panel.json", std::vector<uint8_t>(border.begin(), border.end()));
    std::string error;
    auto panel = loadSpriteFile(library, "sprites/panel.png", error);
    ASSERT_TRUE(panel) << error;
    EXPECT_FLOAT_EQ(panel->border.left, 2);
    EXPECT_FLOAT_EQ(panel->border.bottom, 3);
    EXPECT_FLOAT_EQ(panel->border.right, 1.5f);
    EXPECT_FLOAT_EQ(panel->border.top, 0);
    // A picture without a JSON file is no error; its border is simply empty.
    auto plain = loadSpriteFile(library, "sprites/plain.png", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->border.empty());
    // The generated panel shapes hold their round corners in their border.
    EXPECT_FALSE(Sprite::generate("rounded")->border.empty());
    EXPECT_FALSE(Sprite::generate("circle")->border.empty());
    EXPECT_TRUE(Sprite::generate("star")->border.empty());
}

// The picture itself is good in every case, so the error has to name the JSON file rather than the
// PNG. The last case has a valid form but asks for 5 + 4 = 9 pixels of an 8 pixel width.
TEST_F(Assets, BadBordersAreLoadErrorsNamingTheJson) {
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {"{\"border\": [1, 2", "not valid JSON"},
        {"{\"border\": [1, 2, 3]}", "must be [left, bottom, right, top]"},
        {"{\"border\": [1, -2, 3, 0]}", "must be [left, bottom, right, top]"},
        {"{\"border\": [1, \"2\", 3, 0]}", "must be [left, bottom, right, top]"},
        {"{\"edges\": [1, 1, 1, 1]}", "must be [left, bottom, right, top]"},
        {"{\"border\": [5, 0, 4, 0]}", "does not fit in the 8 x 8 picture"},
    };
    write("sprites/panel.png", png(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string json = c.json;
        write("sprites/panel.json", std::vector<uint8_t>(json.begin(), json.end()));
        std::string error;
        EXPECT_FALSE(loadSpriteFile(library, "sprites/panel.png", error));
        EXPECT_NE(error.find("sprites/panel.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(Assets, LinkOutOfTheFolderIsRefused) {
    nytest::TempFolder elsewhere;
    fs::path outside = elsewhere / "outside.png";
    // The content is no picture either, yet the expected error is about the place. So the link's
    // target has to be checked before anything is decoded.
    std::ofstream(outside) << "x";
    std::error_code ec;
    fs::create_symlink(outside, root / "sprites" / "link.png", ec);
    // Stops here if the link could not be made, since the load would then fail for another reason.
    ASSERT_FALSE(ec);
    std::string error;
    EXPECT_FALSE(loadSpriteFile(library, "sprites/link.png", error));
    EXPECT_NE(error.find("leads out of the assets folder"), std::string::npos) << error;
    fs::remove(outside, ec);
}

TEST_F(Assets, FontsHoldTheirBytesAndADamagedOneIsRefusedWithTheReason) {
    std::ifstream in(std::string(NY_ASSETS) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open would give an empty vector; this catches that before the bytes
    // serve as a font.
    ASSERT_GT(bytes.size(), 100000u);
    write("fonts/title.ttf", bytes);
    std::string error;
    auto font = library.load<Font>("fonts/title.ttf", error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->bytes, bytes);

    // Five bytes are fewer than the 12-byte header that a TrueType file starts with, so the file
    // is read but refused as a font.
    write("fonts/short.ttf", {0, 1, 0, 0, 42});
    EXPECT_FALSE(library.load("font", "fonts/short.ttf", error));
    EXPECT_NE(error.find("fonts/short.ttf: not a font that can be read"), std::string::npos) << error;
    EXPECT_FALSE(library.load("font", "fonts/none.ttf", error));
    EXPECT_NE(error.find("fonts/none.ttf"), std::string::npos);
}

TEST(Sprite, GeneratedShapesAreDrawn) {
    for (const std::string& name : Sprite::generatedNames()) {
        SCOPED_TRACE(name);
        auto s = Sprite::generate(name);
        ASSERT_TRUE(s);
        ASSERT_GT(s->width, 0);
        // Four bytes for each pixel with no padding between rows, the layout that pixel() is
        // checked against below.
        ASSERT_EQ(s->pixels.size(), static_cast<size_t>(s->width) * s->height * 4);
        // Every shape covers its middle; only the plain ones fill their corners.
        EXPECT_EQ(s->pixel(s->width / 2, s->height / 2)[3], 255);
        bool cornerClear = s->pixel(0, 0)[3] == 0;
        // Checks both directions: "white" must fill its corner, and every other shape must leave
        // it fully clear.
        EXPECT_EQ(cornerClear, name != "white");
    }
    auto wheel = Sprite::generate("wheel");
    // The width also serves for the y positions, so the wheel is taken to be square. At a width of
    // 256, say, the three samples lie at y 6, 48 and 208.
    int w = wheel->width;
    // Rim at the top and bottom, a gap between rim and hub above the centre (no spoke up there).
    EXPECT_EQ(wheel->pixel(w / 2, w / 40)[3], 255);
    EXPECT_EQ(wheel->pixel(w / 2, w / 2 - w * 5 / 16)[3], 0);
    // The same distance below the centre is solid, so the wheel has a spoke pointing down and is
    // not the same upside down.
    EXPECT_EQ(wheel->pixel(w / 2, w / 2 + w * 5 / 16)[3], 255);
}

TEST(Sprite, GeneratedNamesLoadThroughTheRegistry) {
    registerUiTypes();
    std::string error;
    // Built without a folder: a generated name refers to no file, so the load has to work all the
    // same.
    AssetLibrary generated;
    auto s = generated.load<Sprite>("generated:coin", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->path, "generated:coin");
}

}  // namespace
