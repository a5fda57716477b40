#pragma once

// The browser's build calls WebGL 2 directly; the desktop's finds its functions through epoxy.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace app::desktop {

// The renderer speaks what desktop OpenGL 3.3 core and OpenGL ES 3.0 (phones, and WebGL 2 in a
// browser) share, from one source; where the two differ it asks here which one the window has.
bool glEs();
// A browser has WebGL 2 (OpenGL ES 3.0) only; a desktop asks for either.
#ifdef __EMSCRIPTEN__
inline constexpr bool kOnlyGlEs = true;
#else
inline constexpr bool kOnlyGlEs = false;
#endif

// The first lines of every shader: its GLSL version, and on OpenGL ES the default precisions
// (highp throughout: positions across a level and depth comparisons need it).
const char* glslHeader();

// Shader sources are written for desktop GL: their "#version 330 core" line becomes the header of
// the window's API.
std::string forThisGl(const std::string& source);

// Calls of desktop OpenGL with an OpenGL ES (and WebGL 2) way to the same picture; only this file
// names the desktop's.
void clearDepth(float depth);
// One draw call per run of vertices (first[i], count[i]).
void drawArrayRuns(GLenum mode, const GLint* first, const GLsizei* count, GLsizei runs);
// The bound texture reads as `border` beyond its edges; clamped to the edge where there is no
// border colour (callers treat the edge alike).
void clampToBorder(const GLfloat border[4]);
// Copies a 2-D texture's level 0 into another of the same size and format; false where the API has
// no such copy (the caller blits instead).
bool copyTexture(GLuint from, GLuint to, int width, int height);
// The version of the API the window has, as 10 × major + minor (33 for OpenGL 3.3).
int glVersion();

}  // namespace app::desktop
