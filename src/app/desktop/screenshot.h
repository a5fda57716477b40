#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::desktop {

// Reads the window's picture as drawn so far this frame (before the swap): RGBA rows from the top.
std::vector<uint8_t> readWindowPixels(int width, int height);
// Writes RGBA pixels (rows from the top) as a PNG file. False with the reason.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace app::desktop
