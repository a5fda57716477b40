#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

// How far in from each edge a sprite's corners reach: sliced images keep those parts at their
// size and stretch only what lies between.
struct SpriteBorder {
    float left = 0;    // sprite pixels
    float bottom = 0;  // sprite pixels
    float right = 0;   // sprite pixels
    float top = 0;     // sprite pixels

    bool empty() const { return !(left > 0) && !(bottom > 0) && !(right > 0) && !(top > 0); }
};

// A picture for images: RGBA8 pixels, rows from the top, loaded from a PNG under assets/ or drawn
// in code by name ("generated:wheel"). The front end uploads the pixels as they are. A PNG's
// border comes from a JSON file of the same name beside it ("sprites/panel.json" for
// "sprites/panel.png"): {"border": [left, bottom, right, top]}.
class Sprite final : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, row 0 at the top
    SpriteBorder border;          // none: a sliced image of it is drawn like a simple one

    // The names after "generated:" that generate() knows.
    static const std::vector<std::string>& generatedNames();
    // A sprite drawn in code: "white", "circle", "rounded", "wheel", "arrow", "star", "coin".
    // "rounded" and "circle" carry a border that holds their round corners, so that sliced they
    // make a rounded rectangle and a capsule of any size. Null for an unknown name.
    static std::shared_ptr<Sprite> generate(std::string_view name);

    // Red, green, blue, alpha of one pixel; x from the left, y from the top.
    const uint8_t* pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace platform
