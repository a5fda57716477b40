#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene_error.h"

namespace platform {
class World;
}

namespace platform::scene {

// One entry of the quality table; the settings choose one by index.
struct QualityLevel {
    std::string name;
    bool shadows = true;
    int32_t antiAliasing = 0;      // samples per pixel: 0 (off), 2, 4 or 8
    float resolutionScale = 1;     // fraction of the window's resolution that is drawn
    float drawDistance = 1000;     // metres to the far plane
    bool edgeSmoothing = false;    // stair-stepped edges smoothed over the finished picture
    bool plainShading = false;     // tiled surfaces read their nearest texel, and no fog
    int32_t shadowMapSize = 1024;  // texels along a side of the shadow map
    float shadowRadius = 45;       // metres around the camera the shadow map covers
    bool smoothShadows = false;    // the shadows' edges filtered
    bool blendedMipmaps = false;   // tiled surfaces blend between their mipmap levels

    static auto reflect() {
        return Reflect<QualityLevel>("QualityLevel")
            .field("name", &QualityLevel::name)
            .field("shadows", &QualityLevel::shadows)
            .field("antiAliasing", &QualityLevel::antiAliasing)
            .field("resolutionScale", &QualityLevel::resolutionScale)
            .field("drawDistance", &QualityLevel::drawDistance)
            .field("edgeSmoothing", &QualityLevel::edgeSmoothing)
            .field("plainShading", &QualityLevel::plainShading)
            .field("shadowMapSize", &QualityLevel::shadowMapSize)
            .field("shadowRadius", &QualityLevel::shadowRadius)
            .field("smoothShadows", &QualityLevel::smoothShadows)
            .field("blendedMipmaps", &QualityLevel::blendedMipmaps);
    }
};

// The settings of the whole game, from assets/project.json.
struct ProjectSettings {
    float fixedStep = 1.0f / 60.0f;        // seconds of game time per physics step
    Vec2 referenceResolution{1920, 1080};  // pixels the UI layouts are made for
    std::vector<QualityLevel> qualityLevels;
    // Objects one scene load (or prefab instance) may build, prefabs included; far above the
    // game's own scenes, it stops files that include each other many times over.
    int32_t maxSceneObjects = 100000;

    static auto reflect() {
        return Reflect<ProjectSettings>("ProjectSettings")
            .field("fixedStep", &ProjectSettings::fixedStep)
            .field("referenceResolution", &ProjectSettings::referenceResolution)
            .field("qualityLevels", &ProjectSettings::qualityLevels)
            .field("maxSceneObjects", &ProjectSettings::maxSceneObjects);
    }
};

// Reads assets/project.json of a folder. A missing file gives the defaults; a bad one is refused
// with the problem in `error`.
bool loadProjectSettings(const std::filesystem::path& assetsDir, ProjectSettings& out, SceneError& error);
// Applies the fixed step to the world and keeps the settings where projectSettings() finds them.
void applyProjectSettings(World& world, const ProjectSettings& settings);
const ProjectSettings& projectSettings(World& world);

}  // namespace platform::scene
