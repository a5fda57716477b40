#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

// A picture for images: RGBA8 pixels, rows from the top, loaded from a PNG under assets/ or drawn
// in code by name ("generated:wheel"). The front end uploads the pixels as they are.
class Sprite final : public Asset {
public:
    static constexpr const char* kAssetKind = "sprite";

    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, RGBA, row 0 at the top

    // The names after "generated:" that generate() knows.
    static const std::vector<std::string>& generatedNames();
    // A sprite drawn in code: "white", "circle", "rounded", "wheel", "arrow", "star", "coin".
    // Null for an unknown name.
    static std::shared_ptr<Sprite> generate(std::string_view name);

    // Red, green, blue, alpha of one pixel; x from the left, y from the top.
    const uint8_t* pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace platform
