/*
 * Draws one textured triangle over the whole window, a frame of fixed work. create must succeed
 * before draw, which uses the program, texture and vertex array made there. The destructor deletes
 * GL objects, so the context must still be current when it runs.
 */
#include "app/desktop/floor_quad.h"

#include <cstdint>
#include <vector>

#include "app/desktop/shaders.h"

namespace app::desktop {

namespace {

constexpr int kSize = 1024;

// Over the blit's triangle that covers the window, the texture repeats twice.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv * 2.0); }
)";

}  // namespace

FloorQuad::~FloorQuad() {
    // Zero means create did not get as far as making it.
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
    if (vertexArray_) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
}

bool FloorQuad::create(std::string& error) {
    if (!program_.build("floor", shaders::kBlitVertex, kFragment, error)) {
        return false;
    }
    // A pattern with detail at every scale, so no mipmap level is a flat colour.
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            // The cast keeps the low 8 bits: x 300 and y 5 give 297, stored as 41.
            p[0] = static_cast<uint8_t>(x ^ y);
            p[1] = static_cast<uint8_t>((x * 3) ^ (y * 5));
            p[2] = static_cast<uint8_t>(((x >> 3) ^ (y >> 3)) * 17);
            p[3] = 255;
        }
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Must follow the upload, since the smaller levels are computed from level 0, and the
    // trilinear filter below needs them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The shader doubles the coordinates, so they pass 1 and must wrap for the pattern to tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Has no attributes, but a core profile draws nothing without a bound vertex array.
    glGenVertexArrays(1, &vertexArray_);
    return true;
}

void FloorQuad::draw(int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Set on each draw, since state left by other drawing could reject or blend the triangle.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace app::desktop
