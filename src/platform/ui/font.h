#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

// A TrueType font file under assets/fonts/. Labels name it; the front end rasterises the bytes.
class Font final : public Asset {
public:
    static constexpr const char* kAssetKind = "font";

    std::filesystem::path file;  // where the bytes were read from
    std::vector<uint8_t> bytes;  // the whole .ttf file
};

}  // namespace platform
