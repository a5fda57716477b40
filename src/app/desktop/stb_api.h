#pragma once

#include <cstdint>
#include <string>

// The few stb calls the front end makes, so that only stb_impl.cpp includes the stb headers.
namespace app::desktop {

bool stbWritePng(const std::string& file, int width, int height, const uint8_t* rgba);

}  // namespace app::desktop
