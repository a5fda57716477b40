#include "app/desktop/shaders.h"

namespace app::desktop::shaders {

// Diffuse light from directional lights is the same across a flat face, so it is summed per
// vertex; what varies inside a triangle (texture, shadow, highlight, fog) is per fragment. Light
// is summed in a linear space (a gamma of 2: colours squared) and handed on as its square root,
// so the fragment multiplies it with the texture as it stands: sqrt(albedo^2 * light) is
// albedo * sqrt(light), with no squaring or root per pixel. The shader never discards, so the
// depth test can reject hidden fragments before they are shaded. The front end compiles it once
// per combination of SHADOWS (absent: the mesh receives no shadow), GLOSSY, TEXTURED and FOG: a
// software rasteriser runs both sides of a branch, so what a mesh does not need is left out of its
// program instead.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uShadowLight;
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec3 vLight;
#ifdef SHADOWS
out vec3 vShadow;
out vec3 vLitLight;
#endif
#ifdef GLOSSY
out vec3 vToEye;
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
#ifdef GLOSSY
    vToEye = uCameraPosition - world.xyz;
    vNormal = n;
#endif
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
    vec3 light = vec3(1.0);
    vec3 shadowed = vec3(0.0);
    if (uUnlit == 0) {
        light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        for (int i = 0; i < uLightCount; ++i) {
            // Wrapped a little past the terminator: softer, as sky light would make it.
            vec3 d = uLightColor[i] * clamp((dot(n, -uLightDirection[i]) + 0.15) / 1.15, 0.0, 1.0);
            if (i == uShadowLight) {
                shadowed = d;
            } else {
                light += d;
            }
        }
    }
#ifdef SHADOWS
    // The light's projection is orthographic: no division per fragment. In shadow the main
    // light is left out; half shadowed (a soft edge) lies between the two.
    vShadow = (uShadowMatrix * world).xyz;
    vLight = sqrt(light);
    vLitLight = sqrt(light + shadowed);
#else
    vLight = sqrt(light + shadowed);
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
#ifdef TEXTURED
in vec2 vUv;
#endif
in vec3 vLight;
#ifdef SHADOWS
in vec3 vShadow;
in vec3 vLitLight;
#endif
#ifdef GLOSSY
in vec3 vToEye;
in vec3 vNormal;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform vec3 uHighlightDirection;
uniform vec3 uHighlightColor;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFog;  // the clear part is depth * x + y, clamped: worked out once on the CPU
out vec4 fragColor;

#ifdef SHADOWS
// Outside the map the border compares as lit, so no test is needed to stay inside it.
float shadowAt() {
    vec3 p = vec3(vShadow.xy, vShadow.z - uShadowTexel * 1.5);
    float lit = texture(uShadowMap, p);
    // Fade out towards the edge of the map, so its end is not a visible line; nothing beyond the
    // far end of the light's box is shadowed.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float inside = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(p.z, 1.0);
    return mix(1.0, lit, inside);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * uColor;
#else
    vec4 base = uColor;
#endif
#ifdef SHADOWS
    float shade = shadowAt();
    vec3 color = base.rgb * mix(vLight, vLitLight, shade) + uEmission;
#else
    float shade = 1.0;
    vec3 color = base.rgb * vLight + uEmission;
#endif
#ifdef GLOSSY
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 h = normalize(normalize(vToEye) - uHighlightDirection);
    float s = max(dot(n, h), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    color += uHighlightColor * (s * uSmoothness * 0.7 * shade);
#endif
    // Filmic curve: highlights roll off instead of clipping to white. Fitted in the shown space
    // to the root of the linear curve x (3.0371 x + 0.033) / (x (2.9403 x + 0.649) + 0.14), within
    // two steps of 8-bit colour.
    color = clamp((color * (4.1306 * color + 0.2017)) / (color * (4.3027 * color - 0.5571) + 1.0), 0.0, 1.0);
#ifdef FOG
    // Fog goes by the depth along the view, the 1 / w of the fragment's position: exact across a
    // triangle however large, and no value to carry from the vertices.
    float f = clamp(uFog.x / gl_FragCoord.w + uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, color, f), base.a);
#else
    fragColor = vec4(color, base.a);
#endif
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky. A gradient changes slowly across the screen, so it is worked out at the corners of a
// grid of cells (GRID) and only interpolated per fragment, the glow around the sun and the haze at
// the horizon with it; the sun's disc, which is sharp, is a small quad of its own (DISC). A cube
// map is looked up per fragment (CUBE), its sun too (SUN).
const char* const kSkyVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uHorizonFog;
uniform ivec2 uGrid;
uniform mat4 uSkyViewProjection;
uniform float uDiscSize;
out vec3 vDirection;
out vec3 vColor;

float haze(vec3 dir) { return uHorizonFog * (1.0 - smoothstep(0.0, 0.22, abs(dir.y))); }

// A corner of the two triangles of a square, 0 to 1 on both axes, for the six vertices 0 to 5.
vec2 squareCorner(int corner) {
    return vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : 0.0, corner == 2 || corner == 4 || corner == 5 ? 1.0 : 0.0);
}

#ifdef GRID
vec3 gradient(vec3 dir) {
    float h = sqrt(abs(dir.y));
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, h) : mix(uHorizon, uBottom, sqrt(h));
    // The glow, c^24 by squaring; without a sun its colour is black.
    float c = max(dot(dir, -uSunDirection), 0.0);
    float c2 = c * c;
    float c8 = c2 * c2;
    c8 *= c8;
    float c16 = c8 * c8;
    color += uSunColor * (c16 * c8 * 0.18);
    return mix(color, uFogColor, haze(dir));
}
#endif

void main() {
#if defined(GRID)
    // Two triangles per cell, the cells row by row across the whole screen.
    int cell = gl_VertexID / 6;
    vec2 at = vec2(float(cell % uGrid.x), float(cell / uGrid.x)) + squareCorner(gl_VertexID - cell * 6);
    vec2 p = at / vec2(uGrid) * 2.0 - 1.0;
    vColor = gradient(normalize(uForward + uRight * p.x + uUp * p.y));
    gl_Position = vec4(p, 0.99999, 1.0);
#elif defined(DISC)
    // A square around the sun, at infinity: behind the camera it falls outside the view.
    vec3 s = -uSunDirection;
    vec3 a = normalize(cross(s, abs(s.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0)));
    vec3 b = cross(s, a);
    vec2 q = squareCorner(gl_VertexID) * 2.0 - 1.0;
    vDirection = s + (a * q.x + b * q.y) * uDiscSize;
    vColor = uSunColor * (1.5 * (1.0 - haze(normalize(vDirection))));
    vec4 clip = uSkyViewProjection * vec4(vDirection, 0.0);
    gl_Position = vec4(clip.xy, clip.w * 0.99999, clip.w);
#else
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + uRight * p.x + uUp * p.y;
    vColor = vec3(0.0);
    // Just inside the far plane, where only the cleared depth lies.
    gl_Position = vec4(p, 0.99999, 1.0);
#endif
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
in vec3 vColor;
uniform samplerCube uCubeMap;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uHorizonFog;
out vec4 fragColor;

// c^900, the disc, by squaring: cheaper than a power per fragment.
float disc(float c) {
    float c4 = c * c;
    c4 *= c4;
    float c128 = c4 * c4;
    c128 *= c128;
    c128 *= c128;
    c128 *= c128;
    c128 *= c128;
    float c256 = c128 * c128;
    float c512 = c256 * c256;
    return c512 * c256 * c128 * c4;
}

void main() {
#if defined(GRID)
    fragColor = vec4(vColor, 1.0);
#elif defined(DISC)
    float c = max(dot(normalize(vDirection), -uSunDirection), 0.0);
    fragColor = vec4(vColor * disc(c), 1.0);
#else
    vec3 dir = normalize(vDirection);
    vec3 color = texture(uCubeMap, dir).rgb;
#ifdef SUN
    float c = max(dot(dir, -uSunDirection), 0.0);
    float c8 = c * c;
    c8 *= c8;
    c8 *= c8;
    color += uSunColor * (disc(c) * 1.5 + c8 * c8 * c8 * 0.18);
#endif
    float haze = uHorizonFog * (1.0 - smoothstep(0.0, 0.22, abs(dir.y)));
    fragColor = vec4(mix(color, uFogColor, haze), 1.0);
#endif
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.0) {
        discard;
    }
    fragColor = c;
}
)";

// Plain rectangles (panels, the dimming behind a dialogue) read no texture: on a software
// rasteriser a large one costs about half as much without.
const char* const kUiPlainFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kBlitVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

const char* const kCopyFragment = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

// Four bilinear reads at the pixel's corners give the brightness across it; the edge runs across
// the steepest change. Two reads along the edge, a third and two thirds out, are the narrow blend;
// two more at its ends widen it, unless that brings in a brightness the corners do not have (a
// detail beyond the edge's end), which keeps thin lines and text-like detail. Every pixel runs
// the same reads: a software rasteriser would pay for both sides of a branch anyway.
const char* const kSmoothEdgesFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;  // one pixel of the picture, in texture coordinates
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
    vec3 m = textureLod(uPicture, vUv, 0.0).rgb;
    float nw = dot(textureLod(uPicture, vUv + vec2(-0.5, -0.5) * uTexel, 0.0).rgb, kLuma);
    float ne = dot(textureLod(uPicture, vUv + vec2(0.5, -0.5) * uTexel, 0.0).rgb, kLuma);
    float sw = dot(textureLod(uPicture, vUv + vec2(-0.5, 0.5) * uTexel, 0.0).rgb, kLuma);
    float se = dot(textureLod(uPicture, vUv + vec2(0.5, 0.5) * uTexel, 0.0).rgb, kLuma);
    float lm = dot(m, kLuma);
    float lumaMin = min(lm, min(min(nw, ne), min(sw, se)));
    float lumaMax = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    // Weak changes (noise in a texture) blend less; the span is at most 8 pixels.
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 narrow = 0.5 * (textureLod(uPicture, vUv + dir * (1.0 / 3.0 - 0.5), 0.0).rgb +
                         textureLod(uPicture, vUv + dir * (2.0 / 3.0 - 0.5), 0.0).rgb);
    vec3 wide = narrow * 0.5 + 0.25 * (textureLod(uPicture, vUv - dir * 0.5, 0.0).rgb +
                                       textureLod(uPicture, vUv + dir * 0.5, 0.0).rgb);
    float lw = dot(wide, kLuma);
    // On flat areas dir is 0 and every read is the pixel itself: the picture is left as it is.
    fragColor = vec4(lw < lumaMin || lw > lumaMax ? narrow : wide, 1.0);
}
)";

}  // namespace app::desktop::shaders
