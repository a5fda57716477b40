#include "platform/core/asset.h"

#include <map>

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

}  // namespace

void registerAssetLoader(const std::string& kind, AssetLoader loader) { assets().loaders[kind] = std::move(loader); }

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

void clearAssetCache() { assets().cache.clear(); }

}  // namespace platform
