/*
 * Loads sprites and fonts for the asset library and registers the two loaders under their asset
 * kinds. A sprite is either drawn by Sprite::generate() or read, checked, decoded to RGBA and
 * given its optional border; a font is read and test-loaded once. Failures come back as a null
 * pointer with the reason in `error`, which names the asset when the loader itself finds the
 * problem. The PNG decoder is compiled into this source file, and its memory is released before a
 * sprite is returned.
 */
#include "platform/ui/ui_assets.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/core/png_check.h"
#include "platform/ui/font_face.h"

// The decoder is a third-party header compiled here with local symbols, so other folders may have
// their own copy; its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

constexpr std::string_view kGenerated = "generated:";
// Limits both the picture's sides and a single border value. At four bytes a pixel the largest
// picture takes 8192 * 8192 * 4 bytes, or 256 MiB.
constexpr int kMaxSide = 8192;

// Reads the border of a PNG sprite from the JSON file beside it, when there is one. False, with the
// reason, when that file cannot be read or does not describe a border that fits the picture.
bool readBorder(AssetLibrary& from, const std::string& path, Sprite& sprite, std::string& error) {
    // generic_string() gives forward slashes on every platform, as in the asset paths.
    std::string meta = std::filesystem::path(path).replace_extension(".json").generic_string();
    if (!from.has(meta)) {
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!from.read(meta, bytes, error)) {
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
    auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) {
        error = meta + ": not valid JSON";
        return false;
    }
    const char* expected = ": \"border\" must be [left, bottom, right, top] in pixels, each 0 or more";
    if (!json.is_object() || !json.contains("border")) {
        error = meta + expected;
        return false;
    }
    const auto& border = json["border"];
    if (!border.is_array() || border.size() != 4) {
        error = meta + expected;
        return false;
    }
    float v[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        // The type test must come first, since get<double>() throws on a value that is not a
        // number.
        if (!border[i].is_number() || !std::isfinite(border[i].get<double>()) ||
            border[i].get<double>() < 0 || border[i].get<double>() > kMaxSide) {
            error = meta + expected;
            return false;
        }
        v[i] = border[i].get<float>();
    }
    // Opposite edges may meet but not overlap: for a picture 64 wide, left 32 and right 32 pass,
    // while 40 and 30 make 70 and are refused.
    if (v[0] + v[2] > static_cast<float>(sprite.width) || v[1] + v[3] > static_cast<float>(sprite.height)) {
        error = meta + ": the border " + border.dump() + " does not fit in the " +
                std::to_string(sprite.width) + " x " + std::to_string(sprite.height) + " picture";
        return false;
    }
    sprite.border = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

std::shared_ptr<Sprite> loadSpriteFile(AssetLibrary& from, const std::string& path, std::string& error) {
    if (path.starts_with(kGenerated)) {
        // The rest of the path is the shape's name; the library is not read at all.
        auto s = Sprite::generate(std::string_view(path).substr(kGenerated.size()));
        if (!s) {
            error = path + ": no such generated sprite";
        }
        return s;
    }
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    std::string layout;
    // An empty file skips this check so that it gets its own message below.
    if (!bytes.empty() && !checkPngLayout(bytes, layout)) {
        error = path + ": cannot decode the PNG (" + layout + ")";
        return nullptr;
    }
    // The decoder takes the length as an int, so the size is tested before the cast. This call
    // reads only the picture's header, which lets the side limit below refuse a huge picture
    // before memory is allocated for its pixels.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error =
            path + ": cannot decode the PNG (" + (bytes.empty() ? "empty file" : stbi_failure_reason()) + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = path + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; at most " + std::to_string(kMaxSide) + " on a side are supported";
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, matching the layout of Sprite::pixels;
    // `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": cannot decode the PNG (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    s->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    // Runs after the size is set, because the border is checked against it. A bad border file
    // makes the whole sprite fail, while an absent one just leaves the border empty.
    if (!readBorder(from, path, *s, error)) {
        return nullptr;
    }
    return s;
}

std::shared_ptr<Font> loadFontFile(AssetLibrary& from, const std::string& path, std::string& error) {
    auto f = std::make_shared<Font>();
    if (!from.read(path, f->bytes, error)) {
        return nullptr;
    }
    // A damaged font is refused here, with the reason, before anything draws with it.
    FontFace probe;
    std::string why;
    // The pointer handed over refers to f->bytes without owning them: it shares an empty owner, so
    // nothing is copied or freed through it. That works because `f` is declared before `probe` and
    // so outlives it.
    if (!probe.load(std::shared_ptr<const std::vector<uint8_t>>(std::shared_ptr<void>(), &f->bytes), 0,
                    &why)) {
        error = path + ": " + why;
        return nullptr;
    }
    // Kept for as long as the game runs: no spare capacity from reading it in.
    f->bytes.shrink_to_fit();
    f->file = std::filesystem::path(from.root()) / path;
    return f;
}

void registerUiAssets() {
    // The lambdas adapt the typed loaders to the common signature, turning the Sprite or Font
    // pointer into an Asset pointer; a null result stays null.
    registerAssetLoader(
        Sprite::kAssetKind,
        [](AssetLibrary& from, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
            return loadSpriteFile(from, path, error);
        });
    registerAssetLoader(
        Font::kAssetKind,
        [](AssetLibrary& from, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
            return loadFontFile(from, path, error);
        });
}

}  // namespace platform
