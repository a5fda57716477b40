#pragma once

#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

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
    GLuint id_ = 0;
    // By the name's address (the names are literals), then by its text.
    mutable std::vector<std::pair<const char*, GLint>> locations_;
};

}  // namespace app::desktop
