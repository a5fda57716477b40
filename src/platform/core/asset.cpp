#include "platform/core/asset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace platform {
namespace {

struct Assets {
    std::map<std::string, AssetLoader> loaders;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache;
};

Assets& assets() {
    static Assets a;
    return a;
}

std::string& root() {
    static std::string r = "assets";
    return r;
}

}  // namespace

void registerAssetLoader(const std::string& kind, AssetLoader loader) {
    assets().loaders[kind] = std::move(loader);
}

std::shared_ptr<Asset> loadAsset(const std::string& kind, const std::string& path, std::string& error) {
    Assets& a = assets();
    auto key = std::make_pair(kind, path);
    if (auto it = a.cache.find(key); it != a.cache.end()) {
        return it->second;
    }
    auto loader = a.loaders.find(kind);
    if (loader == a.loaders.end()) {
        error = "no loader for assets of kind \"" + kind + "\"";
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loader->second(path, error);
    if (asset) {
        asset->path = path;
        a.cache.emplace(key, asset);
    }
    return asset;
}

void clearAssetCache() {
    assets().cache.clear();
}

void setAssetsRoot(const std::string& r) {
    // Cached assets are keyed by their path inside the folder: another folder makes them stale.
    if (root() != r) {
        clearAssetCache();
    }
    root() = r;
}

const std::string& assetsRoot() {
    return root();
}

bool readAssetFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    fs::path rel(path);
    bool escapes = path.empty() || rel.is_absolute() || rel.has_root_name() || path.front() == '/' ||
                   path.find('\\') != std::string::npos || path.find('\0') != std::string::npos;
    for (const auto& part : rel) {
        escapes = escapes || part == "..";
    }
    if (escapes) {
        error = "\"" + path + "\" is not a path inside the assets folder";
        return false;
    }
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::absolute(root(), ec), ec);
    fs::path full = fs::weakly_canonical(base / rel, ec);
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (ec || (b != base.end() && !b->empty())) {
        error = "\"" + path + "\" leads out of the assets folder";
        return false;
    }
    // Looked at before opening: opening a FIFO would wait for a writer for ever.
    fs::file_status status = fs::status(full, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "\"" + path + "\" in the assets folder " + root() + " is not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(full, ec);
    if (!ec && size > kMaxAssetFileBytes) {
        error = "\"" + path + "\" is " + std::to_string(size >> 20) + " MiB, more than the " +
                std::to_string(kMaxAssetFileBytes >> 20) + " MiB an asset file may have";
        return false;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in || !fs::is_regular_file(full, ec)) {
        error = "cannot read \"" + path + "\" in the assets folder " + root();
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > kMaxAssetFileBytes) {
        error = "\"" + path + "\" is more than the " + std::to_string(kMaxAssetFileBytes >> 20) +
                " MiB an asset file may have";
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace platform
