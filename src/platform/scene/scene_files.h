#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/scene_error.h"

namespace platform {
class AssetLibrary;
class Object;
class World;
}  // namespace platform

namespace platform::scene {

// Makes `assetsDir` the world's assets folder and registers every scenes/*.json in it as a
// scene named after its file ("scenes/Game Play.json" is "Game Play"). Each load reads the file
// again, so an edited level shows on its next load. Returns the names, sorted.
std::vector<std::string> registerSceneFiles(World& world, const std::filesystem::path& assetsDir);

// Builds one instance of a prefab (a path under the assets folder) as a child of `parent`, or as
// a root when it is null. Its components get their creation steps once every field and reference
// is set. Null, with the problem in `error`, when the prefab cannot be built; nothing is left then.
Object* instantiatePrefab(World& world, const std::string& path, Object* parent, SceneError* error = nullptr);

// Checks a scene's "settings" as the game will read them, with the assets of the checked folder:
// false with "/settings/...: why" when the game would refuse them.
using SettingsCheck =
    std::function<bool(AssetLibrary& assets, const nlohmann::json& settings, std::string& why)>;

// Reads every scene and prefab under the folder, and the project file, and returns every problem
// found, each as "file at /json/pointer: message". Runs no component's code.
std::vector<std::string> checkAssets(const std::filesystem::path& assetsDir,
                                     const SettingsCheck& settingsCheck = {});

}  // namespace platform::scene
