/*
 * Loads the project-wide settings from project.json, refuses values out of range, and keeps the
 * accepted ones in the world's SceneFilesSystem. Loading and applying are separate steps: the
 * first needs no world and only fills a ProjectSettings, the second hands it to a world, and from
 * then on projectSettings() returns that copy.
 */
#include "platform/scene/project_settings.h"

#include <system_error>

#include "platform/core/world.h"
#include "platform/scene/scene_files_system.h"
#include "platform/scene/scene_loader.h"

namespace platform::scene {

bool loadProjectSettings(const std::filesystem::path& assetsDir, ProjectSettings& out, SceneError& error) {
    const std::string file = "project.json";
    std::error_code ec;
    if (!std::filesystem::exists(assetsDir / file, ec)) {
        out = ProjectSettings{};
        return true;
    }
    std::string text;
    std::string why;
    if (!readTextFile(assetsDir / file, text, &why)) {
        error = SceneError{ErrorKind::Io, file, "", 0, 0, why};
        return false;
    }
    // Filled apart from `out`, which changes only once every check has passed.
    ProjectSettings read;
    SceneLoader loader{AssetsFolder(assetsDir)};
    if (!loader.loadRecordText(text, file, describe<ProjectSettings>(), &read)) {
        error = loader.errors().front();
        return false;
    }
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(read.fixedStep >= 0.001f && read.fixedStep <= 1.0f)) {
        error =
            SceneError{ErrorKind::BadValue,
                       file,
                       "/fixedStep",
                       0,
                       0,
                       "expected a step between 0.001 and 1 second, found " + std::to_string(read.fixedStep)};
        return false;
    }
    if (read.maxSceneObjects < 1) {
        error = SceneError{ErrorKind::BadValue,
                           file,
                           "/maxSceneObjects",
                           0,
                           0,
                           "expected at least 1 object, found " + std::to_string(read.maxSceneObjects)};
        return false;
    }
    out = std::move(read);
    return true;
}

void applyProjectSettings(World& world, const ProjectSettings& settings) {
    world.time().fixedDeltaTime = settings.fixedStep;
    world.system<SceneFilesSystem>().project = settings;
}

const ProjectSettings& projectSettings(World& world) {
    // Refers to the copy inside the system, so a later applyProjectSettings() shows through a
    // reference already held.
    return world.system<SceneFilesSystem>().project;
}

}  // namespace platform::scene
