#pragma once

#include <epoxy/gl.h>

#include <string>

namespace app::desktop {

// The renderer speaks what desktop OpenGL 3.3 core and OpenGL ES 3.0 (phones, and WebGL 2 in a
// browser) share, from one source; where the two differ it asks here which one the window has.
bool glEs();

// The first lines of every shader: its GLSL version, and on OpenGL ES the default precisions
// (highp throughout: positions across a level and depth comparisons need it).
const char* glslHeader();

// Shader sources are written for desktop GL: their "#version 330 core" line becomes the header of
// the window's API.
std::string forThisGl(const std::string& source);

void clearDepth(float depth);

}  // namespace app::desktop
