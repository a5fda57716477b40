#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/scene/scene_files.h"
#include "test_components.h"

namespace scenetest {

// A copy of the fixture assets in a folder of its own, for files a test writes.
class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("ny_scene_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(NY_FIXTURES, dir_, std::filesystem::copy_options::recursive);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    std::filesystem::path dir_;
};

// A world with the test components registered and the log kept off standard error.
struct SceneWorld {
    SceneWorld() {
        registerTestTypes();
        platform::log::setStderr(false);
        journal().clear();
    }
    ~SceneWorld() { platform::log::setStderr(true); }
    platform::World world;
};

}  // namespace scenetest
