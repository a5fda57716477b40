/*
 * Finds the loader for an asset kind, keeps what it loads, and reads files from one folder. load()
 * looks in the library's cache, then in the program-wide loader table, and hands the loader the
 * library itself so that it can call read() or load further assets. read() refuses paths that
 * leave the folder, both as written and after links are resolved, and limits the file size.
 */
#include "platform/core/asset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "platform/core/world.h"

namespace platform {
namespace {

// A function-local static is built on first use, so a loader can be registered even while other
// globals are still being initialised.
std::map<std::string, AssetLoader>& loaders() {
    static std::map<std::string, AssetLoader> all;
    return all;
}

}  // namespace

void registerAssetLoader(const std::string& kind, AssetLoader loader) {
    loaders()[kind] = std::move(loader);
}

AssetLibrary::AssetLibrary() : AssetLibrary("assets") {}

AssetLibrary::AssetLibrary(std::string root) : root_(std::move(root)) {}

// The cache key is kind and path together, so one file can be loaded as two kinds. A failure is
// not cached: the next call runs the loader again.
std::shared_ptr<Asset> AssetLibrary::load(const std::string& kind, const std::string& path,
                                          std::string& error) {
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) {
        return it->second;
    }
    auto loader = loaders().find(kind);
    if (loader == loaders().end()) {
        error = "no loader for assets of kind \"" + kind + "\"";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loader->second(*this, path, error);
    if (asset) {
        asset->path = path;
        cache_.emplace(key, asset);
    }
    return asset;
}

// Assets still held elsewhere live on through their shared pointers, but the next load of the same
// path makes a new object.
void AssetLibrary::clear() {
    cache_.clear();
}

bool AssetLibrary::has(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(root_) / path, ec);
}

bool AssetLibrary::read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const {
    namespace fs = std::filesystem;
    fs::path rel(path);
    bool escapes = path.empty() || rel.is_absolute() || rel.has_root_name() || path.front() == '/' ||
                   path.find('\\') != std::string::npos || path.find('\0') != std::string::npos;
    // Compared part by part, so "a..b/c" passes while "a/../b" is refused, even though it would
    // stay inside.
    for (const auto& part : rel) {
        escapes = escapes || part == "..";
    }
    if (escapes) {
        error = "\"" + path + "\" is not a path inside the assets folder";
        return false;
    }
    std::error_code ec;
    // Resolving links on both sides shows where a link inside the folder really leads.
    fs::path base = fs::weakly_canonical(fs::absolute(root_, ec), ec);
    fs::path full = fs::weakly_canonical(base / rel, ec);
    // The whole base must be a prefix of the full path, by components: "/g/assets" is not a prefix
    // of "/g/assets2/x". An empty last component, as a trailing slash leaves, does not count.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (ec || (b != base.end() && !b->empty())) {
        error = "\"" + path + "\" leads out of the assets folder";
        return false;
    }
    // Looked at before opening: opening a FIFO would wait for a writer for ever.
    fs::file_status status = fs::status(full, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "\"" + path + "\" in the assets folder " + root_ + " is not a regular file";
        return false;
    }
    // For a missing file this sets ec and falls through to the open below, which reports it.
    const std::uintmax_t size = fs::file_size(full, ec);
    if (!ec && size > kMaxAssetFileBytes) {
        error = "\"" + path + "\" is " + std::to_string(size >> 20) + " MiB, more than the " +
                std::to_string(kMaxAssetFileBytes >> 20) + " MiB an asset file may have";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in || !fs::is_regular_file(full, ec)) {
        error = "cannot read \"" + path + "\" in the assets folder " + root_;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Checked again on the bytes really read, as the size may have been unavailable or the file
    // may have grown since.
    if (bytes.size() > kMaxAssetFileBytes) {
        error = "\"" + path + "\" is more than the " + std::to_string(kMaxAssetFileBytes >> 20) +
                " MiB an asset file may have";
        bytes.clear();
        return false;
    }
    return true;
}

AssetLibrary& assets(World& world) {
    return world.service<AssetLibrary>();
}

void setAssets(World& world, std::shared_ptr<AssetLibrary> library) {
    world.setService<AssetLibrary>(std::move(library));
}

}  // namespace platform
