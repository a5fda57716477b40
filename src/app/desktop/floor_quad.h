#pragma once

#include <string>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_program.h"

namespace app::desktop {

// The floor a frame's cost is measured against: one quad over the whole window sampling a
// 1024 x 1024 RGBA texture tiled twice with trilinear filtering, the least a textured frame of
// that size reads and writes. nitroyard-bench-render times each quality level as a multiple of it.
class FloorQuad {
public:
    FloorQuad() = default;
    ~FloorQuad();
    FloorQuad(const FloorQuad&) = delete;
    FloorQuad& operator=(const FloorQuad&) = delete;

    bool create(std::string& error);
    // Draws it into the window's framebuffer, `width` x `height` pixels.
    void draw(int width, int height) const;

private:
    GlProgram program_;
    GLuint texture_ = 0;
    GLuint vertexArray_ = 0;
};

}  // namespace app::desktop
