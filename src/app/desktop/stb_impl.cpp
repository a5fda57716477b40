// The stb implementations the front end uses, compiled once here with their warnings silenced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#ifdef __clang__
#pragma GCC diagnostic ignored "-Wshadow"
#else
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "app/desktop/stb_api.h"

namespace app::desktop {

// The buffer must hold width * height * 4 bytes, rows from the top with no padding between them. A
// file that cannot be written gives false, with no reason.
bool stbWritePng(const std::string& file, int width, int height, const uint8_t* rgba) {
    // The last argument is the distance between rows in bytes, not pixels: a 640 wide image steps
    // 2560.
    return stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace app::desktop
