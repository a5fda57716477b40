#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_error.h"

namespace platform {
class Object;
class World;
struct TypeDesc;
}  // namespace platform

namespace platform::scene {

// Builds the objects of scene and prefab files into a world: first every object, component and
// plain field of the files, then, in finish(), the references and bindings, once every object
// exists. The loader runs no hook: a scene builder runs while the world is building, and other
// callers build under an inactive parent.
class SceneLoader {
public:
    SceneLoader(World& world, AssetsFolder folder);
    // A loader for files without objects (the project file).
    explicit SceneLoader(AssetsFolder folder);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Goes on after a problem and reports all of them (check-assets); else stops at the first.
    void setCollectAll(bool on);
    // A prefab checked on its own may name ids of the scenes that include it.
    void setIgnoreUnknownReferences(bool on);
    // The most objects this loader builds (the project's maxSceneObjects); past it the load is refused.
    void setMaxObjects(int64_t count);

    // A scene file (path relative to the assets folder). Its root objects become roots of the
    // world, or children of `parent`. A non-empty `sceneName` must match the file's "scene".
    bool loadScene(const std::string& file, const std::string& sceneName, Object* parent = nullptr);
    bool loadSceneText(std::string_view text, const std::string& file, const std::string& sceneName,
                       Object* parent = nullptr);
    // One instance of a prefab file; null when it cannot be built.
    Object* loadPrefab(const std::string& file, Object* parent);

    // A whole file that is one value of a declared type (a record such as the project settings).
    bool loadRecordText(std::string_view text, const std::string& file, const TypeDesc& desc, void* value);

    // Resolves references and bindings and checks that every override found its field. False
    // when any problem was found, now or before.
    bool finish();

    const std::vector<SceneError>& errors() const;
    // The "settings" object of the last scene loaded (an empty object when it has none).
    const nlohmann::json& settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::scene
