#include "platform/scene/scene_files_system.h"

namespace platform::scene {

const nlohmann::json& SceneFilesSystem::settings() const {
    static const nlohmann::json empty = nlohmann::json::object();
    // A scene built by code keeps no settings of the file scene before it.
    return world_.sceneName() == settingsScene_ ? settings_ : empty;
}

void SceneFilesSystem::setSettings(const std::string& scene, nlohmann::json settings) {
    settingsScene_ = scene;
    settings_ = std::move(settings);
}

const nlohmann::json& sceneSettings(World& world) {
    return world.system<SceneFilesSystem>().settings();
}

const SceneError* lastSceneError(World& world) {
    SceneFilesSystem& s = world.system<SceneFilesSystem>();
    return s.hasError ? &s.lastError : nullptr;
}

}  // namespace platform::scene
