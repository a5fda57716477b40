/*
 * Decodes PNG bytes into RGBA pixels: the size and the layout are checked first, then stb_image
 * decodes and its buffer is copied into `out`. On failure `error` gets the reason and `out` is
 * left untouched.
 */
#include "platform/render/image.h"

#include <limits>

#include "platform/core/png_check.h"

// stb_image is compiled here with local symbols only, so another folder may include its own copy.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Limits each side, so a header claiming a larger picture fails to decode; at the limit, 16384 by
// 16384 pixels of 4 bytes still take 1 GiB.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

bool decodePng(const std::vector<uint8_t>& bytes, ImagePixels& out, std::string& error) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return false;
    }
    std::string layout;
    if (!checkPngLayout(bytes, layout)) {
        error = "not a PNG picture that can be decoded (" + layout + ")";
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("not a PNG picture that can be decoded (") + (why ? why : "unknown") + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    // Four bytes per pixel whatever `channels` says: that is the file's own count, while the 4
    // passed above asks for RGBA.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace platform
