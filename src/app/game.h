#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"
#include "platform/store/folder_lock.h"

namespace app {

// One run of the game: the data folder, the log file, the preference store, the assets and the
// scenes around one World. The headless runner, the window and the tools all start from here.
class Game {
public:
    explicit Game(Options options);
    ~Game();

    enum class FolderStatus {
        Opened,
        Failed,  // the folder cannot be used (the run exits with status 2)
        InUse,   // another game or writing command holds it (the run exits with status 1)
    };
    // The data folder, log file and store, with `error` saying why when not Opened. A run that
    // writes (the game, a writing command) holds the folder's lock until it ends; a reading
    // command (prefs list/get, save dump, check-assets) takes no lock and also reads a folder it
    // cannot write.
    FolderStatus openDataFolder(std::string& error);
    // Whether the options' run may write to the data folder.
    static bool writesDataFolder(const Options& options);
    // Finds the assets folder, registers every component class and every scene file.
    bool loadAssets(std::string& error);
    // Loads the first scene (--scene, else "Splash"), after the objects that "Splash" keeps
    // across loads when another scene was asked for.
    bool startScene(std::string& error);
    // Makes and starts the objects that "Splash" keeps across loads (the ads), for runs that
    // begin in another scene.
    void startKeptObjects();

    void frame(float dt) { world_.step(dt); }
    platform::World& world() { return world_; }
    const Options& options() const { return options_; }
    const std::string& assetsDir() const { return assetsDir_; }
    platform::DataFolder* dataFolder() { return dataFolder_ ? &*dataFolder_ : nullptr; }
    bool quitRequested() const;

private:
    Options options_;
    platform::World world_;
    std::optional<platform::DataFolder> dataFolder_;
    std::unique_ptr<platform::FolderLock> folderLock_;
    std::string assetsDir_;
};

// Finds the assets folder: --assets, else beside the binary, else the source tree it was built from.
std::string findAssetsDir(const std::string& requested, std::string& error);

// Registers the component classes of every folder (safe to call more than once).
void registerAllTypes();

// Runs the frame loop without window or sound at the options' fixed frame time, with the
// options' input script. Returns the exit status.
int runHeadless(Game& game);

// `nitroyard check-assets`, `save ...`, `validate-levels`: each returns the exit status.
int runCheckAssets(Game& game);
int runSaveCommand(Game& game, const std::vector<std::string>& args);
int runValidateLevels(Game& game);

// `nitroyard prefs ...`: returns the exit status.
int runPrefsCommand(Game& game, const std::vector<std::string>& args);

}  // namespace app
