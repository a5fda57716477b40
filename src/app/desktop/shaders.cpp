#include "app/desktop/shaders.h"

namespace app::desktop::shaders {

// Diffuse light from directional lights is the same across a flat face, so it is summed per
// vertex; what varies inside a triangle (texture, shadow, highlight, fog) is per fragment.
// Colours arrive from the CPU already linear; textures and tints are squared, a cheap gamma of 2
// that software rasterisers can afford. The shader never discards, so the depth test can reject
// hidden fragments before they are shaded. The front end compiles it once per combination of
// SHADOW_TAPS (absent: the mesh receives no shadow) and GLOSSY: a software rasteriser runs both
// sides of a branch, so what a mesh does not need is left out of its program instead.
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
out vec3 vToEye;
out vec2 vUv;
out vec3 vLight;
#ifdef SHADOW_TAPS
out vec3 vShadow;
out vec3 vShadowedLight;
#endif
#ifdef GLOSSY
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vToEye = uCameraPosition - world.xyz;
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
#ifdef GLOSSY
    vNormal = n;
#endif
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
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
#ifdef SHADOW_TAPS
    // The light's projection is orthographic: no division per fragment.
    vShadow = (uShadowMatrix * world).xyz;
    vShadowedLight = shadowed;
    vLight = light;
#else
    vLight = light + shadowed;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vToEye;
in vec2 vUv;
in vec3 vLight;
#ifdef SHADOW_TAPS
in vec3 vShadow;
in vec3 vShadowedLight;
#endif
#ifdef GLOSSY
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
uniform vec2 uFogRange;
out vec4 fragColor;

#ifdef SHADOW_TAPS
// Outside the map the border compares as lit, so no test is needed to stay inside it.
float shadowAt() {
    vec3 p = vec3(vShadow.xy, vShadow.z - uShadowTexel * 1.5);
#if SHADOW_TAPS == 0
    float lit = texture(uShadowMap, p);
#else
    float sum = 0.0;
    for (int y = -SHADOW_TAPS; y <= SHADOW_TAPS; ++y) {
        for (int x = -SHADOW_TAPS; x <= SHADOW_TAPS; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
        }
    }
    float lit = sum / float((2 * SHADOW_TAPS + 1) * (2 * SHADOW_TAPS + 1));
#endif
    // Fade out towards the edge of the map, so its end is not a visible line; nothing beyond the
    // far end of the light's box is shadowed.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float inside = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(p.z, 1.0);
    return mix(1.0, lit, inside);
}
#endif

void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 albedo = base.rgb * base.rgb;
#ifdef SHADOW_TAPS
    float shade = shadowAt();
    vec3 color = albedo * (vLight + vShadowedLight * shade) + uEmission;
#else
    float shade = 1.0;
    vec3 color = albedo * vLight + uEmission;
#endif
    float d = length(vToEye);
#ifdef GLOSSY
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 h = normalize(vToEye / max(d, 1e-4) - uHighlightDirection);
    float s = max(dot(n, h), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    color += uHighlightColor * (s * uSmoothness * 0.7 * shade);
#endif
    // Filmic curve: highlights roll off instead of clipping to white.
    color *= 1.1;
    color = clamp((color * (2.51 * color + 0.03)) / (color * (2.43 * color + 0.59) + 0.14), 0.0, 1.0);
    float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(sqrt(mix(uFogColor, color, f)), base.a);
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

// The view direction is linear across the screen, so it is made per vertex and only normalised
// per fragment. Compiled with CUBE (a cube map instead of the gradient) and SUN as the sky needs.
const char* const kSkyVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + uRight * p.x + uUp * p.y;
    // Just inside the far plane, where only the cleared depth lies.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform samplerCube uCubeMap;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uHorizonFog;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
#ifdef CUBE
    vec3 color = texture(uCubeMap, dir).rgb;
#else
    float h = sqrt(abs(dir.y));
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, h) : mix(uHorizon, uBottom, sqrt(h));
#endif
#ifdef SUN
    // The disc is c^900 and the glow c^24, by squaring: cheaper than a power per fragment.
    float c = max(dot(dir, -uSunDirection), 0.0);
    float c4 = c * c;
    c4 *= c4;
    float c8 = c4 * c4;
    float c16 = c8 * c8;
    float c128 = c16 * c16;
    c128 *= c128;
    c128 *= c128;
    float c256 = c128 * c128;
    float c512 = c256 * c256;
    color += uSunColor * (c512 * c256 * c128 * c4 * 1.5 + c16 * c8 * 0.18);
#endif
    // Distance fog meets the sky at the horizon.
    float haze = uHorizonFog * (1.0 - smoothstep(0.0, 0.22, abs(dir.y)));
    color = mix(color, uFogColor, haze);
    fragColor = vec4(color, 1.0);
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

}  // namespace app::desktop::shaders
