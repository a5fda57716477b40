#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"
#include "platform/scene/parsed_files.h"

namespace platform::scene {

// The folder that scenes, prefabs and assets are read from. Paths inside files are relative to
// it and never lead out of it, so a level folder from someone else reads nothing else.
class AssetsFolder {
public:
    AssetsFolder();
    explicit AssetsFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // The file that `relative` names, or false with the reason when the path is empty, absolute,
    // uses "..", or leads out of the folder through a link.
    bool resolve(std::string_view relative, std::filesystem::path& out, std::string& why) const;

    // The folder of the running game (`--assets DIR`); "assets" until set. Setting it also sets
    // core's assetsRoot() for the asset loaders.
    static const AssetsFolder& current();
    static void setCurrent(std::filesystem::path root);

    // What loads of this folder parsed and resolved before; copies of the folder share it.
    ParsedFiles& parsed() const { return *parsed_; }

private:
    std::filesystem::path root_;
    std::filesystem::path canonical_;
    std::shared_ptr<ParsedFiles> parsed_;
};

// Reads a whole file; false when it cannot be opened or is larger than kMaxAssetFileBytes, with
// the reason in `why` when given.
bool readTextFile(const std::filesystem::path& path, std::string& out, std::string* why = nullptr);

}  // namespace platform::scene
