#include "app/desktop/shaders.h"

namespace app::desktop::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uUnlit;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uShadowLight;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// Filmic curve: highlights roll off instead of clipping to white.
vec3 tonemap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

float shadowAt(vec3 n, vec3 toLight) {
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    float slope = 1.0 - clamp(dot(n, toLight), 0.0, 1.0);
    p.z -= uShadowTexel * (1.5 + 3.0 * slope);
    float sum = 0.0;
    float count = 0.0;
    for (int y = -uShadowTaps; y <= uShadowTaps; ++y) {
        for (int x = -uShadowTaps; x <= uShadowTaps; ++x) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
            count += 1.0;
        }
    }
    float lit = sum / count;
    // Fade out towards the edge of the map, so its end is not a visible line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec4 texel = texture(uTexture, vUv);
    vec4 base = texel * uColor;
    if (base.a < 0.02) {
        discard;
    }
    vec3 albedo = toLinear(base.rgb);
    vec3 color;
    if (uUnlit != 0) {
        color = albedo;
    } else {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 ambient = mix(toLinear(uGroundAmbient), toLinear(uSkyAmbient), n.y * 0.5 + 0.5);
        vec3 light = ambient;
        vec3 highlight = vec3(0.0);
        float shininess = mix(8.0, 160.0, uSmoothness);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight = -uLightDirection[i];
            float wrap = clamp((dot(n, toLight) + 0.15) / 1.15, 0.0, 1.0);
            float shade = (i == uShadowLight) ? shadowAt(n, toLight) : 1.0;
            vec3 lightColor = toLinear(uLightColor[i]);
            light += lightColor * wrap * shade;
            vec3 h = normalize(toLight + toEye);
            float spec = pow(max(dot(n, h), 0.0), shininess) * uSmoothness * 0.6;
            highlight += lightColor * spec * shade * step(0.0, dot(n, toLight));
        }
        color = albedo * light + highlight;
    }
    color += toLinear(uEmission);
    color = tonemap(color * 1.1);
    if (uFog != 0) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(toLinear(uFogColor), color, f);
    }
    fragColor = vec4(pow(color, vec3(1.0 / 2.2)), base.a);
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
    gl_Position = vec4(p, 1.0, 1.0);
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
        color = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uBottom, pow(-h, 0.35));
    }
    if (uSun != 0) {
        float c = max(dot(dir, -uSunDirection), 0.0);
        color += uSunColor * (pow(c, 900.0) * 1.5 + pow(c, 24.0) * 0.18);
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
