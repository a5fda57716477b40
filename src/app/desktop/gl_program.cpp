/*
 * Turns pairs of shader sources into linked GL programs, either at once through build() or on
 * first use through define() and ready(). Sources pass through forThisGl() on the way to the
 * compiler, so one text serves desktop GL and OpenGL ES. A failed build is remembered until the
 * next define(), which keeps a broken shader from being compiled again every frame. Uniform
 * locations are cached per program and dropped when a new one replaces it.
 */
#include "app/desktop/gl_program.h"

#include <cstring>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/core/log.h"

namespace app::desktop {

namespace {

GLuint compile(GLenum kind, const char* written, std::string& log) {
    const std::string full = forThisGl(written);
    const char* source = full.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating zero. With no log it may be 0, so one zeroed
        // byte is kept and `text` still reads as an empty string.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLint GlProgram::location(const char* name) const {
    for (const auto& [key, where] : locations_) {
        // The same literal usually has the same address, so the pointer test settles most lookups;
        // strcmp catches equal names stored at different addresses.
        if (key == name || std::strcmp(key, name) == 0) {
            return where;
        }
    }
    GLint where = glGetUniformLocation(id_, name);
    // A name the program lacks is cached too, as -1, which the glUniform calls silently ignore.
    locations_.emplace_back(name, where);
    return where;
}

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader \"") + name + "\" (vertex): " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("shader \"") + name + "\" (fragment): " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader objects; GL frees them once the program they
    // are attached to is gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        glDeleteProgram(program);
        error = std::string("shader \"") + name + "\" (link): " + text;
        return false;
    }
    // The previous program is replaced only after the new one has linked, so a failed rebuild
    // leaves it usable.
    if (id_) {
        glDeleteProgram(id_);
    }
    id_ = program;
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
    return true;
}

void GlProgram::define(std::string name, std::string vertexSource, std::string fragmentSource,
                       std::vector<std::pair<const char*, int>> samplers) {
    sources_ = {std::move(name), std::move(vertexSource), std::move(fragmentSource), std::move(samplers)};
    failed_ = false;
}

bool GlProgram::ready(std::string& error) {
    if (id_) {
        return true;
    }
    if (failed_ || sources_.vertex.empty()) {
        error = "shader \"" + sources_.name + "\" did not build";
        return false;
    }
    if (!build(sources_.name.c_str(), sources_.vertex.c_str(), sources_.fragment.c_str(), error)) {
        failed_ = true;
        return false;
    }
    // glUniform acts on the program in use, so it is bound before the sampler units are set. They
    // stay with the program and are set just once.
    use();
    for (const auto& [sampler, unit] : sources_.samplers) {
        set(sampler, unit);
    }
    return true;
}

bool GlProgram::ready() {
    // Read before the call, which sets `failed_` itself: the first failed build is logged, later
    // calls return false quietly.
    bool tried = failed_;
    std::string error;
    if (ready(error)) {
        return true;
    }
    if (!tried) {
        platform::log::error("render", error);
    }
    return false;
}

}  // namespace app::desktop
