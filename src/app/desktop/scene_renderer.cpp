#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/desktop/shaders.h"
#include "platform/render/render_system.h"

namespace app::desktop {

using platform::Color;
using platform::Mat4;
using platform::Vec3;

namespace {

constexpr int kMaxLights = 4;

Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
    Mat4 r;
    r.at(0, 0) = 1 / halfWidth;
    r.at(1, 1) = 1 / halfHeight;
    r.at(2, 2) = 2 / (farZ - nearZ);
    r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

// The inverse transpose of the upper 3x3, for normals under non-uniform scale.
Mat4 normalMatrix(const Mat4& m) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Mat4 r;
    if (!std::isfinite(det) || std::fabs(det) < 1e-20f) {
        return r;
    }
    float k = 1 / det;
    // Transpose of the inverse: the cofactor matrix over the determinant.
    r.at(0, 0) = (e * i - f * h) * k;
    r.at(0, 1) = -(d * i - f * g) * k;
    r.at(0, 2) = (d * h - e * g) * k;
    r.at(1, 0) = -(b * i - c * h) * k;
    r.at(1, 1) = (a * i - c * g) * k;
    r.at(1, 2) = -(a * h - b * g) * k;
    r.at(2, 0) = (b * f - c * e) * k;
    r.at(2, 1) = -(a * f - c * d) * k;
    r.at(2, 2) = (a * e - b * d) * k;
    return r;
}

float maxScale(const Mat4& m) {
    auto column = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length(); };
    return std::max({column(0), column(1), column(2)});
}

// The six planes of a view-projection (a x + b y + c z + d >= 0 inside).
std::array<std::array<float, 4>, 6> frustumPlanes(const Mat4& vp) {
    std::array<std::array<float, 4>, 6> p{};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            p[static_cast<size_t>(i * 2)][static_cast<size_t>(k)] = vp.at(3, k) + vp.at(i, k);
            p[static_cast<size_t>(i * 2 + 1)][static_cast<size_t>(k)] = vp.at(3, k) - vp.at(i, k);
        }
    }
    for (auto& plane : p) {
        float l = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (l > 1e-12f) {
            for (float& v : plane) {
                v /= l;
            }
        }
    }
    return p;
}

bool sphereVisible(const std::array<std::array<float, 4>, 6>& planes, Vec3 c, float r) {
    for (const auto& p : planes) {
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) {
            return false;
        }
    }
    return true;
}

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
Vec3 scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k}; }
// Into the mesh shader's linear space (a gamma of 2, as its textures).
Vec3 linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }
Vec3 linear(Color c, float k) { return linear(c) * k; }

}  // namespace

ShadowQuality shadowQualityFor(int levelIndex, const platform::QualitySettings::Level& level) {
    ShadowQuality q;
    if (!level.shadows) {
        return q;
    }
    q.mapSize = levelIndex >= 2 ? 2048 : 1024;
    q.taps = levelIndex >= 3 ? 2 : (levelIndex >= 2 ? 1 : 0);
    q.radius = levelIndex >= 3 ? 70.0f : 45.0f;
    return q;
}

SceneRenderer::SceneRenderer(GpuResources& resources)
    : resources_(resources), frame_(std::make_unique<platform::RenderFrame>()) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::drawWorld(platform::World& world, int windowWidth, int windowHeight) {
    world.system<platform::RenderSystem>().frame(*frame_);
    draw(*frame_, platform::QualitySettings::level(), windowWidth, windowHeight);
}

bool SceneRenderer::create(std::string& error) {
    if (!mesh_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
        !shadow_.build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
        !sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !blit_.build("blit", shaders::kBlitVertex, shaders::kBlitFragment, error)) {
        return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    mesh_.use();
    mesh_.set("uTexture", 0);
    mesh_.set("uShadowMap", 1);
    sky_.use();
    sky_.set("uCubeMap", 2);
    blit_.use();
    blit_.set("uPicture", 0);
    return true;
}

void SceneRenderer::draw(const platform::RenderFrame& frame, int levelIndex, int windowWidth, int windowHeight) {
    const auto& quality = frame.quality;
    float scale = std::isfinite(quality.resolutionScale) ? std::clamp(quality.resolutionScale, 0.25f, 2.0f) : 1.0f;
    int w = platform::math::clampToInt(std::lround(static_cast<double>(windowWidth) * scale));
    int h = platform::math::clampToInt(std::lround(static_cast<double>(windowHeight) * scale));
    targets_.ensureView(w, h, quality.antiAliasing);

    // Directional lights, the brightest first; the first that casts shadows is the main light.
    int directional[kMaxLights] = {};
    int count = 0;
    for (size_t i = 0; i < frame.lights.size() && count < kMaxLights; ++i) {
        if (frame.lights[i].type == platform::Light::Type::Directional && frame.lights[i].intensity > 0) {
            directional[count++] = static_cast<int>(i);
        }
    }
    std::sort(directional, directional + count,
              [&](int a, int b) { return frame.lights[static_cast<size_t>(a)].intensity > frame.lights[static_cast<size_t>(b)].intensity; });
    int shadowLight = -1;
    for (int k = 0; k < count; ++k) {
        if (frame.lights[static_cast<size_t>(directional[k])].shadows) {
            shadowLight = k;
            break;
        }
    }

    ShadowQuality sq = shadowQualityFor(levelIndex, quality);
    Mat4 shadowMatrix;
    if (frame.camera && shadowLight >= 0 && sq.mapSize > 0) {
        targets_.ensureShadow(sq.mapSize);
        drawShadowMap(frame, sq, frame.lights[static_cast<size_t>(directional[shadowLight])].direction, shadowMatrix);
    } else {
        shadowLight = -1;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, targets_.drawFramebuffer());
    glViewport(0, 0, targets_.width(), targets_.height());
    glDepthMask(GL_TRUE);
    Color clear = frame.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    if (frame.camera) {
        float aspect = static_cast<float>(targets_.width()) / static_cast<float>(targets_.height());
        Mat4 projection = Mat4::perspective(frame.fieldOfView, aspect, frame.nearPlane, frame.farPlane);
        Mat4 viewProjection = projection * frame.view;
        drawMeshes(frame, viewProjection, shadowMatrix, shadowLight, sq.taps, directional, count);
        // The sky last, at the far plane: only the pixels that nothing covers are shaded.
        if (frame.clearToSky && frame.sky) {
            drawSky(frame, count > 0 ? directional[0] : -1);
        }
    }
    // Onto the window: a multisampled picture of the window's size resolves straight into it;
    // anything else is resolved, then drawn scaled.
    if (targets_.samples() > 0 && targets_.width() == windowWidth && targets_.height() == windowHeight &&
        directResolve_) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.drawFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, windowWidth, windowHeight, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        if (glGetError() == GL_NO_ERROR) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        // The window's format differs from the picture's: resolve in two steps from now on.
        directResolve_ = false;
    }
    targets_.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    blit_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_.picture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::drawShadowMap(const platform::RenderFrame& frame, const ShadowQuality& q, const Vec3& lightDir,
                                  Mat4& shadowMatrix) {
    Vec3 forward{frame.view.at(2, 0), frame.view.at(2, 1), frame.view.at(2, 2)};
    float radius = std::min(q.radius, frame.farPlane);
    Vec3 centre = frame.cameraPosition + forward * (radius * 0.75f);
    platform::Quat rotation = platform::Quat::lookRotation(lightDir.normalized(), std::fabs(lightDir.normalized().y) > 0.99f ? platform::kForward : platform::kUp);
    // Whole texels only, so the shadows' edges stand still while the camera moves.
    Vec3 inLight = rotation.inverse() * centre;
    float texel = 2 * radius / static_cast<float>(q.mapSize);
    inLight.x = std::floor(inLight.x / texel) * texel;
    inLight.y = std::floor(inLight.y / texel) * texel;
    centre = rotation * inLight;
    Mat4 lightView = Mat4::trs(centre, rotation, {1, 1, 1}).rigidInverse();
    float depth = radius * 2.5f;
    Mat4 lightMatrix = orthographic(radius, radius, -depth, depth) * lightView;
    Mat4 bias;
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    shadowMatrix = bias * lightMatrix;

    glBindFramebuffer(GL_FRAMEBUFFER, targets_.shadowFramebuffer());
    glViewport(0, 0, q.mapSize, q.mapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: thin level props cast shadows whichever way they face the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadow_.use();
    auto planes = frustumPlanes(lightMatrix);
    for (const auto& d : frame.draws) {
        if (!d.castShadows || d.color.a < 0.5f) {
            continue;
        }
        const GpuMesh& m = resources_.mesh(*d.renderer);
        if (m.indexCount == 0 || !sphereVisible(planes, d.world.transformPoint(m.centre), m.radius * maxScale(d.world))) {
            continue;
        }
        shadow_.set("uLightMatrix", lightMatrix * d.world);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::drawSky(const platform::RenderFrame& frame, int sunLight) {
    const platform::Material& sky = *frame.sky;
    float aspect = static_cast<float>(targets_.width()) / static_cast<float>(targets_.height());
    float t = std::tan(platform::math::clamp(frame.fieldOfView, 1.0f, 179.0f) * platform::kDegToRad * 0.5f);
    const Mat4& v = frame.view;
    sky_.use();
    sky_.set("uRight", Vec3{v.at(0, 0), v.at(0, 1), v.at(0, 2)} * (t * aspect));
    sky_.set("uUp", Vec3{v.at(1, 0), v.at(1, 1), v.at(1, 2)} * t);
    sky_.set("uForward", Vec3{v.at(2, 0), v.at(2, 1), v.at(2, 2)});
    GLuint cube = sky.shader == platform::Shader::SkyCube ? resources_.cubeMap(sky.cubeFaces) : 0;
    sky_.set("uCube", cube ? 1 : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    sky_.set("uTop", rgb(sky.skyTop));
    sky_.set("uHorizon", rgb(sky.skyHorizon));
    sky_.set("uBottom", rgb(sky.skyBottom));
    if (sunLight >= 0) {
        const auto& l = frame.lights[static_cast<size_t>(sunLight)];
        sky_.set("uSun", 1);
        sky_.set("uSunDirection", l.direction.normalized());
        sky_.set("uSunColor", scaled(l.color, std::min(l.intensity, 2.0f)));
    } else {
        sky_.set("uSun", 0);
    }
    const auto& s = frame.settings;
    sky_.set("uFogColor", s.fog ? rgb(s.fogColor) : rgb(sky.skyHorizon));
    sky_.set("uHorizonFog", s.fog ? 0.65f : 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawMeshes(const platform::RenderFrame& frame, const Mat4& viewProjection,
                               const Mat4& shadowMatrix, int shadowLight, int taps, int directional[4], int count) {
    auto planes = frustumPlanes(viewProjection);
    opaque_.clear();
    blended_.clear();
    for (const auto& d : frame.draws) {
        if (d.color.a <= 0.0f) {
            continue;
        }
        const GpuMesh& m = resources_.mesh(*d.renderer);
        if (m.indexCount == 0) {
            continue;
        }
        Vec3 c = d.world.transformPoint(m.centre);
        if (!sphereVisible(planes, c, m.radius * maxScale(d.world))) {
            continue;
        }
        Item item{&d, &m, (c - frame.cameraPosition).length()};
        (d.color.a < 0.999f ? blended_ : opaque_).push_back(item);
    }
    // Opaque things from near to far, so the depth test spares the shading of what they hide;
    // see-through ones from far to near.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const auto& s = frame.settings;
    mesh_.use();
    mesh_.set("uViewProjection", viewProjection);
    mesh_.set("uShadowMatrix", shadowMatrix);
    mesh_.set("uCameraPosition", frame.cameraPosition);
    Vec3 ambient = linear(s.ambientColor);
    mesh_.set("uSkyAmbient", ambient * 1.15f);
    mesh_.set("uGroundAmbient", Vec3::scale(ambient, Vec3{0.62f, 0.58f, 0.52f}));
    Vec3 directions[kMaxLights];
    Vec3 colours[kMaxLights];
    for (int k = 0; k < count; ++k) {
        const auto& l = frame.lights[static_cast<size_t>(directional[k])];
        directions[k] = l.direction.normalized();
        colours[k] = linear(l.color, l.intensity);
    }
    mesh_.set("uLightCount", count);
    // The highlight comes from the brightest light (s^32: the shader squares five times).
    mesh_.set("uHighlightDirection", count > 0 ? directions[0] : Vec3{0, -1, 0});
    mesh_.set("uHighlightColor", count > 0 ? colours[0] : Vec3{});
    glUniform3fv(mesh_.location("uLightDirection"), count, &directions[0].x);
    glUniform3fv(mesh_.location("uLightColor"), count, &colours[0].x);
    mesh_.set("uShadowTaps", taps);
    mesh_.set("uShadowTexel", targets_.shadowSize() > 0 ? 1.0f / static_cast<float>(targets_.shadowSize()) : 0.0f);
    // Without scene fog the far end of the draw distance still fades into the sky, so that things
    // do not pop in at the far plane.
    float far = frame.farPlane;
    if (s.fog) {
        mesh_.set("uFogColor", linear(s.fogColor));
        mesh_.set("uFogRange", platform::Vec2{std::min(s.fogStart, far * 0.9f), std::min(s.fogEnd, far)});
    } else {
        Color horizon = frame.clearToSky && frame.sky ? frame.sky->skyHorizon : frame.clearColor;
        mesh_.set("uFogColor", linear(horizon));
        mesh_.set("uFogRange", platform::Vec2{far * 0.75f, far});
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets_.shadowMap());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    GLuint boundTexture = ~0u;
    auto drawItem = [&](const Item& item) {
        const platform::MeshDraw& d = *item.draw;
        const platform::Material* mat = d.material;
        GLuint tex = resources_.white();
        if (mat && mat->mainTexture) {
            tex = resources_.texture(mat->mainTexture);
        }
        if (tex != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        mesh_.set("uModel", d.world);
        mesh_.set("uNormalMatrix", normalMatrix(d.world));
        mesh_.set("uColor", d.color);
        platform::Vec2 tiling = mat ? mat->tiling : platform::Vec2{1, 1};
        platform::Vec2 offset = mat ? mat->offset : platform::Vec2{};
        glUniform4f(mesh_.location("uUvTransform"), tiling.x, tiling.y, offset.x, offset.y);
        mesh_.set("uEmission", mat ? linear(mat->emission) : Vec3{});
        mesh_.set("uSmoothness", mat ? platform::math::clamp01(mat->smoothness) : 0.3f);
        mesh_.set("uUnlit", mat && mat->shader == platform::Shader::Unlit ? 1 : 0);
        mesh_.set("uShadowLight", d.receiveShadows ? shadowLight : -1);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    };
    for (const auto& item : opaque_) {
        drawItem(item);
    }
    if (!blended_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& item : blended_) {
            drawItem(item);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

}  // namespace app::desktop
