#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Every file of the assets folder as the game would meet it, for check-assets: anything that is
// not a regular file (a FIFO, a device, a link to one), anything over the asset size cap, and every
// font, texture, sprite, sound, material, mesh and animation that its loader refuses, one problem
// a line, naming the file. The loaders must be registered.
std::vector<std::string> checkAssetFiles(const std::filesystem::path& assetsDir);

}  // namespace app
