/*
 * Makes a texture either by painting a named pattern or by reading and decoding a PNG through the
 * asset library; the "generated:" prefix of the path decides which.
 */
#include "platform/render/texture.h"

#include "platform/render/texture_patterns.h"

namespace platform {

std::shared_ptr<Texture> loadTexture(AssetLibrary& from, const std::string& path, std::string& error) {
    auto texture = std::make_shared<Texture>();
    if (path.rfind("generated:", 0) == 0) {
        // The prefix is 10 characters long, so "generated:sand" asks for "sand".
        if (!generateTexture(path.substr(10), texture->image)) {
            error = "no generated texture named \"" + path + "\" (known: " + generatedTextureNames() + ")";
            return nullptr;
        }
        return texture;
    }
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    std::string why;
    if (!decodePng(bytes, texture->image, why)) {
        // The decoder sees only bytes, so the path is added to its reason here.
        error = path + ": " + why;
        return nullptr;
    }
    return texture;
}

}  // namespace platform
