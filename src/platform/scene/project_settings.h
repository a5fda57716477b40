#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/scene_error.h"

namespace platform {
class World;
}

namespace platform::scene {

// The settings of the whole game, from assets/project.json.
struct ProjectSettings {
    float fixedStep = 1.0f / 60.0f;                     // seconds of game time per physics step
    Vec2 referenceResolution{1920, 1080};               // pixels the UI layouts are made for
    std::vector<QualitySettings::Level> qualityLevels;  // the quality table, Low first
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
