/*
 * Copies the window's back buffer into top-down RGBA bytes and saves such bytes as a PNG, so the
 * first function's result can go straight to the second.
 */
#include "app/desktop/screenshot.h"

#include <cerrno>
#include <cstring>

#include "app/desktop/gl_api.h"
#include "app/desktop/stb_api.h"

namespace app::desktop {

std::vector<uint8_t> readWindowPixels(int width, int height) {
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Framebuffer 0 is the window itself; this binding and the pack alignment stay set after the
    // return.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // OpenGL hands back the bottom row first, so rows are swapped: at height 3, row 0 comes from
    // row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // The window has no alpha worth keeping; a picture viewer should show what the player saw.
    for (size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // A 2 x 2 picture needs 16 bytes; a longer buffer passes too.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Cleared first, so an earlier failure's reason cannot end up in this message.
    errno = 0;
    if (!stbWritePng(file, width, height, rgba.data())) {
        error =
            "\"" + file + "\" could not be written" + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace app::desktop
