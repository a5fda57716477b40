#include "app/desktop/gl_program.h"

#include <cstring>
#include <vector>

namespace app::desktop {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& log) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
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
        if (key == name) {
            return where;
        }
    }
    for (const auto& [key, where] : locations_) {
        if (std::strcmp(key, name) == 0) {
            return where;
        }
    }
    GLint where = glGetUniformLocation(id_, name);
    locations_.emplace_back(name, where);
    return where;
}

GlProgram::~GlProgram() {
    if (id_) {
        glDeleteProgram(id_);
    }
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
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
    if (id_) {
        glDeleteProgram(id_);
    }
    id_ = program;
    locations_.clear();
    return true;
}

}  // namespace app::desktop
