#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace platform {

// How the front end draws a material.
enum class Shader {
    Standard,     // lit by the scene's lights and ambient colour
    Unlit,        // colour and texture as they are
    SkyGradient,  // a sky: top, horizon and bottom colours blended by the view direction's height
    SkyCube,      // a sky: six face textures
};

// Colour and textures that renderers draw with. A material is a shared asset: changing it (its
// main texture, say) changes every renderer that uses it.
class Material final : public Asset {
public:
    static constexpr const char* kAssetKind = "material";

    Shader shader = Shader::Standard;
    Color color;                           // multiplies the main texture
    std::shared_ptr<Texture> mainTexture;  // null: plain colour
    Vec2 tiling{1, 1};                     // repeats of the texture across the mesh's uv range
    Vec2 offset;                           // uv shift of the texture
    float smoothness = 0.3f;               // 0 matt .. 1 mirror-like highlights
    Color emission{0, 0, 0, 1};            // added light, independent of the scene's lights

    // Skies.
    Color skyTop{0.25f, 0.45f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1};
    Color skyBottom{0.35f, 0.33f, 0.30f, 1};
    // Faces of a cube sky in the order +x, -x, +y, -y, +z, -z.
    std::array<std::shared_ptr<Texture>, 6> cubeFaces;

    bool isSky() const { return shader == Shader::SkyGradient || shader == Shader::SkyCube; }
};

// Reads a material file (JSON under assets/materials/):
//   {"shader": "standard" | "unlit" | "skyGradient" | "skyCube", "color": [r, g, b, a] or "#rrggbb",
//    "mainTexture": "textures/x.png" or "generated:asphalt", "tiling": [x, y], "offset": [x, y],
//    "smoothness": 0.3, "emission": colour, "skyTop"/"skyHorizon"/"skyBottom": colours,
//    "cubeFaces": [six texture paths]}
// Every key is optional. Null, with the file, the key and what was expected in `error`, for a bad file.
std::shared_ptr<Material> loadMaterial(AssetLibrary& from, const std::string& path, std::string& error);
std::shared_ptr<Material> parseMaterial(AssetLibrary& from, const std::string& text, const std::string& path,
                                        std::string& error);

}  // namespace platform
