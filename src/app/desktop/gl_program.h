#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/core/math.h"
#include "platform/render/mat4.h"

namespace app::desktop {

// A linked vertex + fragment shader program with uniform setters by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    // Keeps the sources and the texture unit of each sampler, to build the program the first time
    // `ready` is called: every program built holds a megabyte or so of a software rasteriser's
    // compiler memory, and a frame uses few of a renderer's variants.
    void define(std::string name, std::string vertexSource, std::string fragmentSource,
                std::vector<std::pair<const char*, int>> samplers = {});
    // Builds a defined program the first time; false if it does not build, with the reason in
    // `error` the first time, or in the log once.
    bool ready(std::string& error);
    bool ready();
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    // Looked up once per name: the renderer sets a dozen uniforms for every mesh it draws, and the
    // driver finds a name by comparing strings. `name` is a literal: it is kept.
    GLint location(const char* name) const;
    void set(const char* name, int v) const { glUniform1i(location(name), v); }
    void set(const char* name, float v) const { glUniform1f(location(name), v); }
    void set(const char* name, platform::Vec2 v) const { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, platform::Vec3 v) const { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, platform::Color c) const { glUniform4f(location(name), c.r, c.g, c.b, c.a); }
    void set(const char* name, const platform::Mat4& m) const {
        glUniformMatrix4fv(location(name), 1, GL_FALSE, m.m.data());
    }

private:
    struct Sources {
        std::string name;
        std::string vertex;
        std::string fragment;
        std::vector<std::pair<const char*, int>> samplers;
    };

    GLuint id_ = 0;
    Sources sources_;
    bool failed_ = false;
    mutable std::vector<std::pair<const char*, GLint>> locations_;
};

}  // namespace app::desktop
