/*
 * Builds one run around a single World in stages: the data folder, the assets, then the first
 * scene. openDataFolder() connects the world to its preferences, analytics and ads mode,
 * loadAssets() registers the component types and scene files, and startScene() looks its scene up
 * among the registered names, so it has to come after loadAssets(). Each stage stops at its first
 * fatal problem and explains it in the error string, while a missing log file, an unreadable scene
 * look or absent ads only log a warning.
 */
#include "app/game.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/autopilot.h"
#include "app/quality_memory.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_files.h"
#include "platform/scene/scene_files_system.h"
#include "platform/services/ads_mode.h"
#include "platform/services/analytics.h"
#include "platform/services/quit.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui_assets.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// Gives every loaded scene the sky, ambient light and fog its file asks for.
class SceneLookSystem final : public platform::System {
public:
    explicit SceneLookSystem(platform::World& world) : world_(world) {}
    void onSceneLoaded(const std::string& name) override {
        // Without settings in the scene file the render settings stay as they are. Settings that
        // cannot be read cost a warning, not the scene.
        const auto& look = platform::scene::sceneSettings(world_);
        if (!look.is_object() || look.empty()) {
            return;  // a SceneLook component of the scene, if any, sets it
        }
        std::string error;
        auto& settings = world_.system<platform::RenderSystem>().settings;
        if (!platform::readRenderSettings(platform::assets(world_), look, settings, error)) {
            platform::log::warn("engine", "scene \"" + name + "\": " + error);
        }
    }

private:
    platform::World& world_;
};

}  // namespace

Game::Game(Options options) : options_(std::move(options)) {
    // Seeded before any scene loads, so objects that draw random numbers while loading already use
    // the requested seed.
    world_.random().setSeed(options_.seed);
}

Game::~Game() {
    // Quality settings and the log are reached without a World, so what they hold would outlast
    // this Game. The destructor body runs before the members are destroyed, so both are reset
    // while the world still exists.
    platform::QualitySettings::onSwitch({});
    platform::log::setFile("");
}

// Counts a run as writing unless it is one of the listed reading commands. "prefs list" reads;
// "prefs set", "save write" and a bare "prefs" take the writing path and so the lock. A new
// command that must work beside a running game has to be added here.
bool Game::writesDataFolder(const Options& options) {
    const std::vector<std::string>& c = options.command;
    if (c.empty()) {
        return true;
    }
    const bool reads = c[0] == "check-assets" ||
                       (c[0] == "prefs" && c.size() >= 2 && (c[1] == "list" || c[1] == "get")) ||
                       (c[0] == "save" && c.size() >= 2 && c[1] == "dump");
    return !reads;
}

Game::FolderStatus Game::openDataFolder(std::string& error) {
    platform::FileError err;
    const bool writes = writesDataFolder(options_);
    dataFolder_ = platform::DataFolder::open(
        options_.dataDir, &err,
        writes ? platform::DataFolder::Access::ReadWrite : platform::DataFolder::Access::Read);
    if (!dataFolder_) {
        error = "the data folder cannot be used: " + err.message;
        return FolderStatus::Failed;
    }
    if (writes) {
        // Before anything reads the store: two games on one folder would each write from what they
        // read at their start and undo the other's purchases.
        platform::FolderLock::Result lock = platform::FolderLock::acquire(dataFolder_->path());
        if (lock.status != platform::FolderLock::Status::Held) {
            error = lock.message;
            // Without the lock the folder is given up again, so dataFolder() returns null after
            // this failure.
            dataFolder_.reset();
            return lock.status == platform::FolderLock::Status::InUse ? FolderStatus::InUse
                                                                      : FolderStatus::Failed;
        }
        // Kept in a member so that the lock is held for as long as the Game lives.
        folderLock_ = std::move(lock.lock);
    }
    std::string why;
    auto logFile = dataFolder_->file("log.txt");
    if (!logFile || !platform::log::setFile(logFile->string(), &why)) {
        platform::log::warn("engine", "log file not written: " + why);
    }
    platform::setPersistentDataPath(dataFolder_->path().string());
    platform::setPrefs(world_, platform::Prefs::open(*dataFolder_));
    platform::analytics(world_).setFolder(*dataFolder_);
    // --ads wins over the mode file in the data folder; with neither, the mode is left alone. The
    // dereference relies on the option parser having let through just the known mode names.
    if (!options_.adsMode.empty()) {
        platform::setAdsMode(world_, *platform::parseAdsMode(options_.adsMode));
    } else if (auto mode = platform::readAdsModeFile(*dataFolder_)) {
        platform::setAdsMode(world_, *mode);
    }
    return FolderStatus::Opened;
}

// Tries the requested folder, then the one beside the binary, the installed one and the source
// tree. A requested folder is final: if it is not a folder the search fails rather than falling
// back. An empty result means failure, with the reason in error.
std::string findAssetsDir(const std::string& requested, std::string& error) {
    std::error_code ec;
    // Asking for a "scenes" entry keeps an unrelated folder named "assets" from being picked. The
    // error_code overloads turn an unreadable path into "not usable" instead of an exception.
    auto usable = [&](const fs::path& p) { return fs::is_directory(p, ec) && fs::exists(p / "scenes", ec); };
    if (!requested.empty()) {
        if (!fs::is_directory(requested, ec)) {
            error = "--assets: \"" + requested + "\" is not a folder";
            return {};
        }
        return fs::absolute(requested, ec).lexically_normal().string();
    }
    // On Linux this link names the running binary whatever the working directory is:
    // /opt/game/nitroyard leads to /opt/game/assets. If it cannot be read, the source tree is the
    // one place left to try.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (usable(beside)) {
            return beside.string();
        }
        fs::path installed = (exe.parent_path() / NY_INSTALLED_ASSETS).lexically_normal();
        if (usable(installed)) {
            return installed.string();
        }
    }
    fs::path source = NY_SOURCE_ASSETS;
    if (usable(source)) {
        return source.string();
    }
    error = "no assets folder found beside the binary or at " + source.string() + "; pass --assets DIR";
    return {};
}

bool Game::loadAssets(std::string& error) {
    assetsDir_ = findAssetsDir(options_.assetsDir, error);
    if (assetsDir_.empty()) {
        return false;
    }
    platform::scene::setAssetsFolder(world_, assetsDir_);
    registerAllTypes();
    platform::registerUiAssets();
    platform::scene::ProjectSettings project;
    platform::scene::SceneError projectError;
    if (!platform::scene::loadProjectSettings(assetsDir_, project, projectError)) {
        error = projectError.text();
        return false;
    }
    platform::scene::applyProjectSettings(world_, project);
    // A project without quality levels keeps the levels already in place.
    if (!project.qualityLevels.empty()) {
        platform::QualitySettings::setLevels(project.qualityLevels);
    }
    rememberQualityLevel(world_);
    // Created before startScene() loads anything, so the first scene gets its look as well.
    world_.system<SceneLookSystem>();
    platform::scene::registerSceneFiles(world_, assetsDir_);
    return true;
}

bool Game::startScene(std::string& error) {
    std::string name = options_.scene.empty() ? "Splash" : options_.scene;
    // Checked before the kept objects are made, so a mistyped name creates nothing. The message
    // lists the known scenes, as in: no scene named "Foo" (scenes: "Splash" "Garage").
    if (!world_.hasScene(name)) {
        error = "no scene named \"" + name + "\"";
        auto names = world_.sceneNames();
        if (!names.empty()) {
            error += " (scenes:";
            for (auto& n : names) {
                error += " \"" + n + "\"";
            }
            error += ")";
        }
        return false;
    }
    // The first scene holds the objects that live through every load (the ads); a run that starts
    // elsewhere makes and starts them first, as the game would have.
    if (name != "Splash") {
        startKeptObjects();
    }
    if (!world_.loadSceneNow(name, &error)) {
        return false;
    }
    // The autopilot drives this scene and every scene loaded after it, in a window or headless.
    if (options_.autopilot) {
        enableAutopilot(world_);
    }
    return true;
}

void Game::startKeptObjects() {
    platform::scene::SceneError error;
    if (platform::scene::instantiatePrefab(world_, "prefabs/ads.json", nullptr, &error)) {
        // A step of zero seconds lets the new objects start before the requested scene loads,
        // without moving the clock.
        world_.step(0);
    } else {
        platform::log::warn("engine", "ads not started: " + error.text());
    }
}

bool Game::quitRequested() const {
    return platform::quitRequested();
}

}  // namespace app
