#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/world.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_error.h"

namespace platform::scene {

// What the scene files leave with the world: the running scene's settings (sky material, lights,
// fog, ambient) for the render model, the project settings and the last refused load.
class SceneFilesSystem final : public System {
public:
    explicit SceneFilesSystem(World& world) : world_(world) {}

    // The "settings" object of the running scene; an empty object for a scene not read from a file.
    const nlohmann::json& settings() const;
    // Set by a scene builder that succeeded: the world commits the scene right after it returns.
    void setSettings(const std::string& scene, nlohmann::json settings);

    ProjectSettings project;
    // The problem of the last load that was refused (kind Io with an empty file when none was).
    SceneError lastError;
    bool hasError = false;

private:
    World& world_;
    std::string settingsScene_;
    nlohmann::json settings_ = nlohmann::json::object();
};

// Shortcuts for the render model and the runner.
const nlohmann::json& sceneSettings(World& world);
// The last refused scene or prefab load of this world, or null when none was refused.
const SceneError* lastSceneError(World& world);

}  // namespace platform::scene
