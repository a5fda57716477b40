#include "app/game.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace app {
namespace fs = std::filesystem;

namespace {

bool quitFlag = false;

}  // namespace

Game::Game(Options options) : options_(std::move(options)) {
    world_.random().setSeed(options_.seed);
}

Game::~Game() { platform::log::setFile(""); }

bool Game::openDataFolder(std::string& error) {
    platform::FileError err;
    dataFolder_ = platform::DataFolder::open(options_.dataDir, &err);
    if (!dataFolder_) {
        error = "the data folder cannot be used: " + err.message;
        return false;
    }
    std::string why;
    auto logFile = dataFolder_->file("log.txt");
    if (!logFile || !platform::log::setFile(logFile->string(), &why)) {
        platform::log::warn("engine", "log file not written: " + why);
    }
    platform::installPrefs(platform::Prefs::open(*dataFolder_));
    return true;
}

std::string findAssetsDir(const std::string& requested, std::string& error) {
    std::error_code ec;
    auto usable = [&](const fs::path& p) { return fs::is_directory(p, ec) && fs::exists(p / "scenes", ec); };
    if (!requested.empty()) {
        if (!fs::is_directory(requested, ec)) {
            error = "--assets: \"" + requested + "\" is not a folder";
            return {};
        }
        return fs::absolute(requested, ec).lexically_normal().string();
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (usable(beside)) {
            return beside.string();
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
    registerAllTypes();
    return true;
}

bool Game::startScene(std::string& error) {
    std::string name = options_.scene.empty() ? "Splash" : options_.scene;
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
    return world_.loadSceneNow(name, &error);
}

bool Game::quitRequested() const { return quitFlag; }

}  // namespace app
