#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_files.h"
#include "support/temp_folder.h"
#include "test_components.h"

namespace scenetest {

// A copy of the fixture assets in a folder of its own, for files a test writes.
class TempAssets {
public:
    TempAssets() {
        std::filesystem::copy(NY_FIXTURES, folder_.path(), std::filesystem::copy_options::recursive);
    }

    const std::filesystem::path& dir() const { return folder_.path(); }
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = folder_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    nytest::TempFolder folder_;
};

// True when one of the problems check-assets reported contains `text`.
inline bool hasProblem(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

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
