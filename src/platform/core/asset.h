#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Something loaded from a file under assets/ (or generated), shared by everything that uses it.
// Each kind (sprite, texture, material, audio clip, animation clip, font) derives from it and names
// its kind in `kAssetKind`.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // relative to the assets folder; empty for generated assets
};

// Loads one asset kind from a path relative to the assets folder. On failure it returns null and
// says why in `error`.
using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& path, std::string& error)>;

void registerAssetLoader(const std::string& kind, AssetLoader loader);
// Loads (or returns the already loaded) asset of a kind; null with `error` set when it cannot.
std::shared_ptr<Asset> loadAsset(const std::string& kind, const std::string& path, std::string& error);
// Forgets every cached asset (a new assets folder, tests).
void clearAssetCache();

// Largest asset file read (scene, prefab, project, picture, font, sound, mesh); the biggest the
// game ships is well under a megabyte.
inline constexpr std::uintmax_t kMaxAssetFileBytes = 16u << 20;

// The folder that asset loaders read from: "assets" until the runner sets `--assets DIR`.
void setAssetsRoot(const std::string& root);
const std::string& assetsRoot();
// Reads a whole file named relative to the assets folder. False, with the reason in `error`, when
// the path is empty, absolute, uses "..", leads out of the folder or cannot be read.
bool readAssetFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace platform
