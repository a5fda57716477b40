/*
 * Hides the calls in which desktop OpenGL and OpenGL ES differ. The Emscripten build answers with
 * constants and takes the ES way directly; the other build asks epoxy at run time, so one binary
 * serves both kinds of context. There the answers come from the current GL context, which must
 * exist before shader sources are converted or draws are issued through these functions.
 */
#include "app/desktop/gl_api.h"

#include <string_view>

namespace app::desktop {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core\n";

}  // namespace

#ifdef __EMSCRIPTEN__

bool glEs() {
    return true;
}
int glVersion() {
    return 30;
}
void clearDepth(float depth) {
    glClearDepthf(depth);
}
void drawArrayRuns(GLenum mode, const GLint* first, const GLsizei* count, GLsizei runs) {
    for (GLsizei i = 0; i < runs; ++i) {
        glDrawArrays(mode, first[i], count[i]);
    }
}
void clampToBorder(const GLfloat*) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
bool copyTexture(GLuint, GLuint, int, int) {
    return false;
}

#else

bool glEs() {
    return !epoxy_is_desktop_gl();
}
int glVersion() {
    return epoxy_gl_version();
}
void clearDepth(float depth) {
    if (glEs()) {
        glClearDepthf(depth);
    } else {
        glClearDepth(depth);
    }
}
void drawArrayRuns(GLenum mode, const GLint* first, const GLsizei* count, GLsizei runs) {
    if (!glEs()) {
        glMultiDrawArrays(mode, first, count, runs);
        return;
    }
    // OpenGL ES 3.0 has no multi-draw call, so the runs are issued one by one, in the same order.
    for (GLsizei i = 0; i < runs; ++i) {
        glDrawArrays(mode, first[i], count[i]);
    }
}
void clampToBorder(const GLfloat border[4]) {
    GLint wrap = glEs() ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (!glEs()) {
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    }
}
bool copyTexture(GLuint from, GLuint to, int width, int height) {
    // Image copies are core from OpenGL 4.3 on: a 3.3 context (33 here) gets past this test only
    // if it offers the extension.
    if (glEs() || (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_ARB_copy_image"))) {
        return false;
    }
    glCopyImageSubData(from, GL_TEXTURE_2D, 0, 0, 0, 0, to, GL_TEXTURE_2D, 0, 0, 0, 0, width, height, 1);
    return true;
}

#endif

const char* glslHeader() {
    if (!glEs()) {
        return "#version 330 core\n";
    }
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n"
           "precision highp samplerCube;\n";
}

std::string forThisGl(const std::string& source) {
    // Only an exact match at the very start, newline included, is replaced; a source that opens
    // with a blank line or another version comes back unchanged.
    if (source.compare(0, kDesktopVersion.size(), kDesktopVersion) != 0) {
        return source;
    }
    return glslHeader() + source.substr(kDesktopVersion.size());
}

}  // namespace app::desktop
