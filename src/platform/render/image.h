#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels of a decoded or generated picture: RGBA, 8 bits per channel, rows from the top.
struct ImagePixels {
    int32_t width = 0;          // pixels
    int32_t height = 0;         // pixels
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG file's bytes. False, with the reason in `error`, when they are not a PNG picture.
bool decodePng(const std::vector<uint8_t>& bytes, ImagePixels& out, std::string& error);

}  // namespace platform
