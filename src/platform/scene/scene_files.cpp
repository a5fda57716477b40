/*
 * Connects the files of an assets folder to worlds: it registers scene files under their names,
 * builds single prefabs on request, and checks a whole folder for problems. Each of these runs a
 * SceneLoader, loading first and then calling finish(), under the object limit of the project
 * settings. Registered scenes and prefab instances leave their outcome in the world's
 * SceneFilesSystem, while the check returns its findings as text and builds in scratch worlds.
 */
#include "platform/scene/scene_files.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/core/world.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_files_system.h"
#include "platform/scene/scene_loader.h"

namespace platform::scene {
namespace {

// Files with the .json extension below `dir` (relative to `root`, '/' separated), sorted.
std::vector<std::string> jsonFiles(const std::filesystem::path& root, const std::string& dir,
                                   bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::path base = root / dir;
    if (!std::filesystem::is_directory(base, ec)) {
        return out;
    }
    auto add = [&](const std::filesystem::directory_entry& e) {
        std::error_code fec;
        if (e.is_regular_file(fec) && e.path().extension() == ".json") {
            out.push_back(std::filesystem::relative(e.path(), root, fec).generic_string());
        }
    };
    if (recursive) {
        // The error_code overloads do not throw; a failing step ends the walk with the files found
        // so far.
        for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            add(*it);
        }
    } else {
        for (auto it = std::filesystem::directory_iterator(base, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            add(*it);
        }
    }
    // Directory iteration has no specified order, so sorting keeps results the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

void remember(World& world, const SceneLoader& loader) {
    // After a load without errors `lastError` keeps its earlier value, so it means something only
    // while `hasError` is true.
    SceneFilesSystem& s = world.system<SceneFilesSystem>();
    s.hasError = !loader.errors().empty();
    if (s.hasError) {
        s.lastError = loader.errors().front();
    }
}

}  // namespace

std::vector<std::string> registerSceneFiles(World& world, const std::filesystem::path& assetsDir) {
    setAssetsFolder(world, assetsDir);
    const AssetsFolder& folder = assetsFolder(world);
    std::vector<std::string> names;
    for (const std::string& file : jsonFiles(assetsDir, "scenes", false)) {
        std::string name = std::filesystem::path(file).stem().string();
        names.push_back(name);
        // Captured by value because the callback runs after this function has returned and its
        // locals are gone.
        world.registerScene(name, [folder, file, name](World& w, std::string& error) {
            SceneLoader loader(w, folder);
            // Read at each load, so settings applied after registration still count.
            loader.setMaxObjects(projectSettings(w).maxSceneObjects);
            bool ok = loader.loadScene(file, name) && loader.finish();
            remember(w, loader);
            if (!ok) {
                error = loader.errors().front().text();
                return false;
            }
            // Reached only on success, so a failed load does not replace the settings stored for
            // this scene.
            w.system<SceneFilesSystem>().setSettings(name, loader.settings());
            return true;
        });
    }
    // Sorted again because dropping the extension can change the order: "A B.json" comes before
    // "A.json", since a space sorts before '.', but "A" comes before "A B".
    std::sort(names.begin(), names.end());
    return names;
}

Object* instantiatePrefab(World& world, const std::string& path, Object* parent, SceneError* error) {
    SceneLoader loader(world, assetsFolder(world));
    loader.setMaxObjects(projectSettings(world).maxSceneObjects);
    // Outside a scene build, the instance is built below an inactive holder so that no hook runs
    // before every field and reference is set; moving it out then runs the creation steps.
    Object* holder = nullptr;
    if (!world.building()) {
        holder = world.createObject("prefab", parent);
        holder->setActive(false);
    }
    Object* made = loader.loadPrefab(path, holder ? holder : parent);
    bool ok = made && loader.finish();
    remember(world, loader);
    if (!ok) {
        if (error) {
            *error = loader.errors().empty()
                         ? SceneError{ErrorKind::Io, path, "", 0, 0, "the prefab cannot be built"}
                         : loader.errors().front();
        }
        if (holder) {
            world.destroy(holder);
        } else if (made) {
            // Destroying a staged object is not safe while the scene may still be discarded;
            // inactive, the leftover runs nothing and goes with the build.
            made->setActive(false);
        }
        return nullptr;
    }
    if (holder) {
        // Moved out before the holder is destroyed, or the instance would go with it.
        made->setParent(parent, false);
        world.destroy(holder);
    }
    return made;
}

std::vector<std::string> checkAssets(const std::filesystem::path& assetsDir,
                                     const SettingsCheck& settingsCheck) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    // A broken prefab used by several scenes gives the same text each time; it is listed once,
    // where it first came up.
    auto add = [&](const SceneError& e) {
        std::string text = e.text();
        if (seen.insert(text).second) {
            out.push_back(std::move(text));
        }
    };
    ProjectSettings project;
    SceneError problem;
    // On failure `project` keeps its defaults, so the files are still checked, under the default
    // object limit.
    if (!loadProjectSettings(assetsDir, project, problem)) {
        add(problem);
    }
    // Remembered so that the caller's world can be made current again once the scratch worlds are
    // gone.
    World* previous = World::hasCurrent() ? &World::current() : nullptr;
    {
        AssetsFolder folder(assetsDir);
        // Each file is built into a world of its own, so the objects of one are gone before the next.
        auto check = [&](const std::string& file, bool scene) {
            World scratch;
            Object* holder = scratch.createObject("check");
            holder->setActive(false);
            SceneLoader loader(scratch, folder);
            // With all errors collected, the results of the load calls are ignored and finish()
            // runs regardless, so problems found there are listed too.
            loader.setCollectAll(true);
            loader.setMaxObjects(project.maxSceneObjects);
            if (scene) {
                loader.loadScene(file, std::filesystem::path(file).stem().string(), holder);
            } else {
                // Set for prefabs only; an unknown reference in a scene still counts as a problem.
                loader.setIgnoreUnknownReferences(true);
                loader.loadPrefab(file, holder);
            }
            loader.finish();
            for (const SceneError& e : loader.errors()) {
                add(e);
            }
            std::string why;
            if (scene && settingsCheck && !settingsCheck(folder.library(), loader.settings(), why)) {
                // "/settings/sky: ..." names its own place in the file.
                size_t colon = why.find(": ");
                // For "/settings/sky: not found" the colon is at 13, giving the pointer
                // "/settings/sky" and the message "not found". A text without a leading '/' or
                // without ": " becomes the message as a whole, with an empty pointer.
                bool placed = !why.empty() && why[0] == '/' && colon != std::string::npos;
                add(SceneError{ErrorKind::BadValue, file, placed ? why.substr(0, colon) : "", 0, 0,
                               placed ? why.substr(colon + 2) : why});
            }
        };
        std::error_code ec;
        if (!std::filesystem::is_directory(assetsDir / "scenes", ec)) {
            add(SceneError{ErrorKind::Io, "scenes", "", 0, 0,
                           "expected a folder of scene files, found none"});
        }
        for (const std::string& file : jsonFiles(assetsDir, "scenes", false)) {
            check(file, true);
        }
        // Prefabs are searched in subfolders too, scenes only at the top level. A missing prefabs
        // folder just gives an empty list, while a missing scenes folder was reported above.
        for (const std::string& file : jsonFiles(assetsDir, "prefabs", true)) {
            check(file, false);
        }
    }
    if (previous) {
        previous->makeCurrent();
    }
    return out;
}

}  // namespace platform::scene
