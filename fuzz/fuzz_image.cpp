// Feeds arbitrary bytes to the picture decoder that textures and sprites go through: a picture
// that decodes must have the size it says, with four bytes a pixel.
//
//   fuzz_image -max_total_time=600 CORPUS_DIR
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ImagePixels image;
    std::string error;
    if (platform::decodePng(std::vector<std::uint8_t>(data, data + size), image, error) &&
        (image.width <= 0 || image.height <= 0 ||
         image.rgba.size() !=
             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)) {
        std::fprintf(stderr, "fuzz_image: a decoded picture of %d x %d holds %zu bytes\n", image.width,
                     image.height, image.rgba.size());
        std::abort();
    }
    return 0;
}
