#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace platform {

// The graphics quality levels of the game, chosen by index (0 low, 1 medium, 2 high, 3 the level
// above high). The table is a project setting; a switch takes effect at once, from the next frame
// the front end draws.
class QualitySettings {
public:
    // The preference key under which the engine keeps its level across launches, beside the
    // game's own "QualityLevel" choice.
    static constexpr const char* kStoredKey = "EngineQualityLevel";

    struct Level {
        std::string name;
        bool shadows = true;
        int32_t antiAliasing = 0;   // samples per pixel: 0 (off), 2, 4 or 8
        float resolutionScale = 1;  // fraction of the window's resolution that is drawn
        // The most pixels the 3-D view draws, in millions (0: as many as the window has): a phone's
        // 2400x1080 screen draws fewer, scaled up to it, where a desktop window is under the limit.
        float maxMegapixels = 0;
        float drawDistance = 1000;  // m to the far plane, at most
        // One pass over the finished picture that blends across stair-stepped edges: a few reads
        // per pixel, where each sample of anti-aliasing shades and stores the whole frame again.
        bool edgeSmoothing = false;
        // The tiled surfaces of the world (the ground, the roads) read their nearest texel, and
        // nothing fades into fog: a software rasteriser spends a fifth of a frame on those two.
        bool plainShading = false;
        // Shadows: texels along a side of the map, the metres around the camera it covers, and
        // whether its edges are filtered (a software rasteriser reads each texel one by one).
        int32_t shadowMapSize = 1024;
        float shadowRadius = 45;
        bool smoothShadows = false;
        // The tiled surfaces blend between their mipmap levels instead of switching (without
        // plain shading).
        bool blendedMipmaps = false;

        // As assets/project.json's "qualityLevels" write a level.
        static auto reflect() {
            return Reflect<Level>("QualityLevel")
                .field("name", &Level::name)
                .field("shadows", &Level::shadows)
                .field("antiAliasing", &Level::antiAliasing)
                .field("resolutionScale", &Level::resolutionScale)
                .field("maxMegapixels", &Level::maxMegapixels)
                .field("drawDistance", &Level::drawDistance)
                .field("edgeSmoothing", &Level::edgeSmoothing)
                .field("plainShading", &Level::plainShading)
                .field("shadowMapSize", &Level::shadowMapSize)
                .field("shadowRadius", &Level::shadowRadius)
                .field("smoothShadows", &Level::smoothShadows)
                .field("blendedMipmaps", &Level::blendedMipmaps);
        }
    };

    // Replaces the table (the runner passes the project's levels); an empty table restores the
    // built-in one. The current index is clamped into the new table.
    static void setLevels(std::vector<Level> levels);
    static const std::vector<Level>& levels();
    static int32_t count() { return static_cast<int32_t>(levels().size()); }

    // Switches at once. An index outside the table is clamped to the nearest level (with a log line).
    // A run starts at Medium (1) until told otherwise.
    static void setLevel(int32_t index);
    static int32_t level();
    static const Level& current();
    // Grows with every switch, so a front end knows when to rebuild its targets.
    static uint64_t version();
    // Called with the new index after every setLevel (the engine's memory of it across launches);
    // an empty function removes it.
    static void onSwitch(std::function<void(int32_t)> listener);

    // The table the game ships with, as assets/project.json gives it: Low, Medium, High, Very High.
    static std::vector<Level> defaultLevels();
};

}  // namespace platform
