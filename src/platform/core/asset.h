#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

class AssetLibrary;

// Loads one asset kind from a path relative to the assets folder of `from` (which it also uses for
// the assets it needs in turn). On failure it returns null and says why in `error`.
using AssetLoader =
    std::function<std::shared_ptr<Asset>(AssetLibrary& from, const std::string& path, std::string& error)>;

// Asset kinds are a property of the program, like its component types: registered once, used by
// every library.
void registerAssetLoader(const std::string& kind, AssetLoader loader);

// Largest asset file read (scene, prefab, project, picture, font, sound, mesh); the biggest the
// game ships is well under a megabyte.
inline constexpr std::uintmax_t kMaxAssetFileBytes = 16u << 20;

// One assets folder and what has been loaded from it. The game owns the library of its `--assets`
// folder and hands it to its world; a tool checking another folder makes a library of its own.
class AssetLibrary {
public:
    AssetLibrary();  // the folder "assets"
    explicit AssetLibrary(std::string root);

    const std::string& root() const { return root_; }

    // Loads (or returns the already loaded) asset of a kind; null with `error` set when it cannot.
    std::shared_ptr<Asset> load(const std::string& kind, const std::string& path, std::string& error);
    template <class T>
    std::shared_ptr<T> load(const std::string& path, std::string& error) {
        return std::dynamic_pointer_cast<T>(load(T::kAssetKind, path, error));
    }
    // Reads a whole file named relative to the folder. False, with the reason in `error`, when the
    // path is empty, absolute, uses "..", leads out of the folder or cannot be read.
    bool read(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) const;
    // Whether the folder holds a regular file at `path` (read() then tells why it cannot be read).
    bool has(const std::string& path) const;
    // Forgets every loaded asset.
    void clear();

private:
    std::string root_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

class World;
// The world's assets library: its own one on the folder "assets" until it is handed another.
AssetLibrary& assets(World& world);
void setAssets(World& world, std::shared_ptr<AssetLibrary> library);

}  // namespace platform
