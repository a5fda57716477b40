#include "app/desktop/gl_api.h"

#include <string_view>

namespace app::desktop {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core\n";

}  // namespace

bool glEs() {
    return !epoxy_is_desktop_gl();
}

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
    if (source.compare(0, kDesktopVersion.size(), kDesktopVersion) != 0) {
        return source;
    }
    return glslHeader() + source.substr(kDesktopVersion.size());
}

void clearDepth(float depth) {
    if (glEs()) {
        glClearDepthf(depth);
    } else {
        glClearDepth(depth);
    }
}

}  // namespace app::desktop
