/*
 * Checks an assets folder in two passes. The first walks the tree, reports entries of the wrong
 * type or size and collects the files that have a loader. The second loads those files through one
 * asset library and records each refusal. A file reported in the first pass is not loaded, and the
 * problems of both passes come back as one sorted list.
 */
#include "app/asset_files.h"

#include <algorithm>
#include <system_error>

#include "platform/core/asset.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// The loader kind of a file by its folder and extension; null for files that no loader reads on
// its own (scenes and prefabs are checked by the scene loader, sprite borders by their picture).
const char* kindOf(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    // Searching backwards from position 0 can match only at the very start, so "old/fonts/a.ttf"
    // is not under "fonts/".
    auto under = [&](const char* folder) { return path.rfind(folder, 0) == 0; };
    if (under("fonts/") && (ext == ".ttf" || ext == ".otf")) {
        return "font";
    }
    if (under("textures/") && ext == ".png") {
        return "texture";
    }
    if (under("sprites/") && ext == ".png") {
        return "sprite";
    }
    if (ext == ".wav") {
        return "audio";
    }
    if (ext == ".json") {
        if (under("materials/")) {
            return "material";
        }
        if (under("meshes/")) {
            return "mesh";
        }
        if (under("animations/")) {
            return "animation";
        }
    }
    return nullptr;
}

std::string typeName(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return "not a regular file";
    }
}

}  // namespace

std::vector<std::string> checkAssetFiles(const fs::path& assetsDir) {
    std::vector<std::string> out;
    std::vector<std::string> load;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetsDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, which ends the walk: one unreadable file must not stop the check of
        // the rest.
        std::error_code fec;
        const std::string path = it->path().lexically_relative(assetsDir).generic_string();
        // Followed through links, as the game reads them.
        fs::file_status status = fs::status(it->path(), fec);
        if (fs::is_directory(status)) {
            continue;
        }
        if (!fs::is_regular_file(status)) {
            out.push_back(path + ": expected a regular file, found " + typeName(status.type()));
            continue;
        }
        const std::uintmax_t size = fs::file_size(it->path(), fec);
        if (!fec && size > platform::kMaxAssetFileBytes) {
            out.push_back(path + ": " + std::to_string(size >> 20) + " MiB, more than the " +
                          std::to_string(platform::kMaxAssetFileBytes >> 20) + " MiB an asset file may have");
            continue;
        }
        if (kindOf(path)) {
            load.push_back(path);
        }
    }
    // A failed walk still keeps the problems found so far and loads the files already collected.
    if (ec) {
        out.push_back(assetsDir.string() + ": cannot be read whole: " + ec.message());
    }
    // Directory order is unspecified, so sorting makes the loads run in the same order on every
    // machine.
    std::sort(load.begin(), load.end());
    platform::AssetLibrary library(assetsDir.string());
    for (const std::string& path : load) {
        std::string error;
        if (!library.load(kindOf(path), path, error)) {
            // The path is put in front only when the loader's message lacks it, so each line names
            // its file once.
            out.push_back(error.find(path) == std::string::npos ? path + ": " + error : error);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace app
