#pragma once

// GLSL 3.30 sources of the front end's programs.
namespace app::desktop::shaders {

// Lit and unlit meshes: hemisphere ambient, directional lights, the main light's shadow map,
// texture times colour, a soft highlight, emission and distance fog. Without a #version line:
// the front end puts it and the variant's defines in front.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the main light, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: a three-colour gradient over a grid of cells (GRID) or a cube map,
// with a glow around the sun, and the sun's disc (DISC). Without a #version line, as the mesh
// shaders.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// UI triangles in window pixels: sprites, plain colours and glyphs, tinted.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiPlainFragment;
// Copies the 3-D picture onto the window, scaled.
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;
// The same, pixel for pixel, when the picture is the window's size: no filtering to pay for.
extern const char* const kCopyFragment;
// The picture onto the window with its stair-stepped edges smoothed: where the brightness changes
// across a pixel, it is blended with its neighbours along the edge.
extern const char* const kSmoothEdgesFragment;

}  // namespace app::desktop::shaders
