#include "app/desktop/shaders.h"

namespace app::desktop::shaders {

// Diffuse light from directional lights is the same across a flat face, so it is summed per
// vertex; what varies inside a triangle (texture, shadow, highlight, fog) is per fragment.
// Colours arrive from the CPU already linear; textures and tints are squared, a cheap gamma of 2
// that software rasterisers can afford. The shader never discards, so the depth test can reject
// hidden fragments before they are shaded.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
uniform int uUnlit;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uShadowLight;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
out vec3 vLight;
out vec3 vShadowedLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(uNormalMatrix) * aNormal);
    vNormal = n;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vShadow = uShadowMatrix * world;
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
    vLight = light;
    vShadowedLight = shadowed;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
in vec3 vLight;
in vec3 vShadowedLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform vec3 uHighlightDirection;
uniform vec3 uHighlightColor;
uniform int uShadowLight;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float shadowAt() {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    p.z -= uShadowTexel * 1.5;
    float lit;
    if (uShadowTaps == 0) {
        lit = texture(uShadowMap, p);
    } else {
        float sum = 0.0;
        for (int y = -uShadowTaps; y <= uShadowTaps; ++y) {
            for (int x = -uShadowTaps; x <= uShadowTaps; ++x) {
                sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
            }
        }
        float side = float(2 * uShadowTaps + 1);
        lit = sum / (side * side);
    }
    // Fade out towards the edge of the map, so its end is not a visible line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 albedo = base.rgb * base.rgb;
    float shade = uShadowLight >= 0 ? shadowAt() : 1.0;
    vec3 color = albedo * (vLight + vShadowedLight * shade) + uEmission;
    vec3 toEye = uCameraPosition - vWorld;
    float d = length(toEye);
    // Only glossy materials pay for a highlight.
    if (uSmoothness > 0.25) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 h = normalize(toEye / max(d, 1e-4) - uHighlightDirection);
        float s = max(dot(n, h), 0.0);
        s *= s; s *= s; s *= s; s *= s; s *= s;
        color += uHighlightColor * (s * uSmoothness * 0.7 * shade);
    }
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

const char* const kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    // Just inside the far plane, where only the cleared depth lies.
    gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vClip;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform int uCube;
uniform samplerCube uCubeMap;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uSun;
uniform vec3 uFogColor;
uniform float uHorizonFog;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vClip.x + uUp * vClip.y);
    vec3 color;
    if (uCube != 0) {
        color = texture(uCubeMap, dir).rgb;
    } else {
        float h = dir.y;
        color = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h)) : mix(uHorizon, uBottom, sqrt(sqrt(-h)));
    }
    if (uSun != 0) {
        float l = log2(max(dot(dir, -uSunDirection), 1e-4));
        color += uSunColor * (exp2(900.0 * l) * 1.5 + exp2(24.0 * l) * 0.18);
    }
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

}  // namespace app::desktop::shaders
