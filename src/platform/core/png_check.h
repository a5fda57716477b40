#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Largest picture decoded, in pixels (any shape): 64 MiB of RGBA. The game's own are far smaller.
inline constexpr std::uint64_t kMaxPicturePixels = 4096ull * 4096ull;

// Walks a PNG's chunks before a decoder sees them: every chunk must lie inside the file and the
// header must name at most kMaxPicturePixels pixels. A few bytes that claim a huge chunk or a
// huge picture would otherwise make the decoder ask for gigabytes. False with the reason in `why`.
bool checkPngLayout(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace platform
