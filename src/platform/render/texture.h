#pragma once

#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/render/image.h"

namespace platform {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Linear };

// A picture that materials draw with: a PNG under assets/ or a generated pattern
// ("generated:asphalt", "generated:grass", "generated:sand", "generated:concrete",
// "generated:checker", "generated:stripes").
class Texture final : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";

    ImagePixels image;
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;  // the front end builds the smaller levels

    int32_t width() const { return image.width; }
    int32_t height() const { return image.height; }
};

// Loads a texture from a PNG path under assets/ or makes a generated one. Null, with the reason in
// `error` (naming the path), when it cannot.
std::shared_ptr<Texture> loadTexture(AssetLibrary& from, const std::string& path, std::string& error);

}  // namespace platform
