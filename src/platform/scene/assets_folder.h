#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/scene/parsed_files.h"

namespace platform {
class World;
}  // namespace platform

namespace platform::scene {

// The folder that scenes, prefabs and assets are read from. Paths inside files are relative to
// it and never lead out of it, so a level folder from someone else reads nothing else.
class AssetsFolder {
public:
    // A folder with an assets library of its own.
    explicit AssetsFolder(std::filesystem::path root);
    // The folder of `library`, whose assets the scenes read from it use.
    explicit AssetsFolder(std::shared_ptr<AssetLibrary> library);

    const std::filesystem::path& root() const { return root_; }

    // The file that `relative` names, or false with the reason when the path is empty, absolute,
    // uses "..", or leads out of the folder through a link.
    bool resolve(std::string_view relative, std::filesystem::path& out, std::string& why) const;

    // The sprites, meshes, materials... that scenes of this folder name; copies share it.
    AssetLibrary& library() const { return *library_; }

    // What loads of this folder parsed and resolved before; copies of the folder share it.
    ParsedFiles& parsed() const { return *parsed_; }

private:
    std::filesystem::path root_;
    std::filesystem::path canonical_;
    std::shared_ptr<AssetLibrary> library_;
    std::shared_ptr<ParsedFiles> parsed_;
};

// The folder of the world's assets library (the game's `--assets DIR`; "assets" until set).
const AssetsFolder& assetsFolder(World& world);
// Hands the world a library of the folder `root`, unless it has one of that folder already.
void setAssetsFolder(World& world, const std::filesystem::path& root);

// Reads a whole file; false when it cannot be opened or is larger than kMaxAssetFileBytes, with
// the reason in `why` when given.
bool readTextFile(const std::filesystem::path& path, std::string& out, std::string* why = nullptr);

}  // namespace platform::scene
