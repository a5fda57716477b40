#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/desktop/gl_api.h"
#include "app/desktop/shaders.h"
#include "app/desktop/sky_cover.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace app::desktop {

using platform::Color;
using platform::Mat4;
using platform::Vec3;

namespace {

constexpr int kMaxLights = platform::FramePlan::kMaxLights;
// A caster that has not moved for this many frames joins the still casters' map (half a second
// at 60 Hz): frames without a physics step must not make a driving car count as still.
constexpr int kStillFrames = 30;
// The light's box moves in steps of its radius over this, so that the still casters' map lasts.
constexpr float kStillSteps = 8;
// The gradient sky's grid: fine enough that the bend of the gradient at the horizon stays smooth.
constexpr int kSkyColumns = 32;
constexpr int kSkyRows = 24;
// Half the side of the sun's quad, as a tangent: the disc has faded below a step of 8-bit colour
// at about 7 degrees from its centre.
constexpr float kSunDiscSize = 0.13f;
// The least top of a box or plane that may hide cells of the sky, as its half sides multiplied
// (m^2; 100 is 20 m by 20 m): smaller ones rarely hide a whole cell.
constexpr float kFloorArea = 100;
// Opaque meshes between flushes on a software rasteriser (see drawMeshes). Each flush starts a
// new batch of work for its threads, which costs a pass over the screen's tiles: a few per frame
// start the shading early, many more cost more than they save (4 was about a fifth slower on a
// level of 200 meshes than 64).
constexpr int kDrawsPerFlush = 64;
// Meshes whose bounding sphere is seen smaller than this radius, in pixels of the drawn picture,
// are not drawn.
constexpr float kMinPixels = 1.0f;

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

// A row of the view's rotation: the camera's right (0), up (1) and forward (2) axes in the world.
Vec3 viewAxis(const Mat4& view, int row) {
    return {view.at(row, 0), view.at(row, 1), view.at(row, 2)};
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

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}
Vec3 scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
// Into the mesh shader's linear space (a gamma of 2, as its textures).
Vec3 linear(Color c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}
Vec3 linear(Color c, float k) {
    return linear(c) * k;
}
// Back from that space into the shown one, where the mesh shader adds its highlight.
Vec3 shown(Vec3 v) {
    auto root = [](float c) { return std::sqrt(std::max(c, 0.0f)); };
    return {root(v.x), root(v.y), root(v.z)};
}

}  // namespace

SceneRenderer::SceneRenderer(GpuResources& resources)
    : resources_(resources), frame_(std::make_unique<platform::RenderFrame>()) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::drawWorld(platform::World& world, int windowWidth, int windowHeight,
                              const std::vector<PixelRect>& hidden) {
    world.system<platform::RenderSystem>().frame(*frame_);
    draw(*frame_, windowWidth, windowHeight, hidden);
}

bool SceneRenderer::create(std::string& error) {
    const std::string version = "#version 330 core\n";
    for (int bits = 0; bits < kMeshVariants; ++bits) {
        std::string defines = version;
        for (auto [bit, name] : {std::pair{kShadowed, "SHADOWS"},
                                 {kGlossy, "GLOSSY"},
                                 {kTextured, "TEXTURED"},
                                 {kFogged, "FOG"}}) {
            if (bits & bit) {
                defines += std::string("#define ") + name + "\n";
            }
        }
        mesh_[bits].define("mesh", defines + shaders::kMeshVertex, defines + shaders::kMeshFragment,
                           {{"uTexture", 0}, {"uShadowMap", 1}});
    }
    auto defineSky = [&](GlProgram& program, const std::string& defines) {
        program.define("sky", version + defines + shaders::kSkyVertex,
                       version + defines + shaders::kSkyFragment, {{"uCubeMap", 2}});
    };
    defineSky(skyGrid_, "#define GRID\n");
    defineSky(skyCube_[0], "#define CUBE\n");
    defineSky(skyCube_[1], "#define CUBE\n#define SUN\n");
    defineSky(sunDisc_, "#define DISC\n");
    shadow_.define("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    blit_.define("blit", shaders::kBlitVertex, shaders::kBlitFragment, {{"uPicture", 0}});
    copy_.define("copy", shaders::kBlitVertex, shaders::kCopyFragment, {{"uPicture", 0}});
    smoothEdges_.define("smooth edges", shaders::kBlitVertex, shaders::kSmoothEdgesFragment,
                        {{"uPicture", 0}});
    // The programs every frame of a level draws with are built now, so that a shader the driver
    // refuses is an error at the start; the other variants are built when first drawn with.
    for (GlProgram* program : {&mesh_[kFogged], &mesh_[kFogged | kTextured], &skyGrid_}) {
        if (!program->ready(error)) {
            return false;
        }
    }
    glGenVertexArrays(1, &emptyVao_);
    // A window without a depth buffer (a driver that gave none) always gets a finished picture.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    while (glGetError() != GL_NO_ERROR) {
    }
    device_.windowDepth = depthBits >= 16;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    device_.softwareRasteriser =
        renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                     std::strstr(renderer, "SwiftShader"));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    device_.maxSamples = maxSamples;
    return true;
}

void SceneRenderer::draw(const platform::RenderFrame& frame, int windowWidth, int windowHeight,
                         const std::vector<PixelRect>& hidden) {
    const platform::FramePlan plan = platform::planFrame(frame, device_, windowWidth, windowHeight);
    targets_.ensureView(plan.width, plan.height, plan.samples, plan.direct);
    resources_.setFiltering(
        plan.filtering == platform::FramePlan::Filtering::Texels    ? GpuResources::Filtering::Texels
        : plan.filtering == platform::FramePlan::Filtering::Blended ? GpuResources::Filtering::Blended
                                                                    : GpuResources::Filtering::OneLevel);
    int directional[kMaxLights] = {};
    const int count = static_cast<int>(std::min(plan.lights.size(), static_cast<size_t>(kMaxLights)));
    std::copy_n(plan.lights.begin(), count, directional);

    int shadowLight = plan.shadowLight;
    Mat4 shadowMatrix;
    if (shadowLight >= 0 && shadow_.ready()) {
        targets_.ensureShadow(plan.shadow.mapSize);
        targets_.setShadowFilter(plan.shadow.smooth);
        drawShadowMap(frame, plan.shadow,
                      frame.lights[static_cast<size_t>(directional[shadowLight])].direction, shadowMatrix);
        // A software rasteriser draws the map while the meshes are set up (see drawMeshes).
        if (plan.overlapWithCpu) {
            glFlush();
        }
    } else {
        shadowLight = -1;
        stillValid_ = false;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, targets_.drawFramebuffer());
    glViewport(0, 0, targets_.width(), targets_.height());
    glDepthMask(GL_TRUE);
    Color clear = frame.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    const bool skyFirst = plan.sky == platform::FramePlan::Sky::First;
    glClear(skyFirst ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (plan.leaveOutHidden) {
        leaveOut(hidden, windowHeight, plan.leaveOutMargin);
    }
    drawn_ = 0;
    if (plan.drawScene) {
        float aspect = static_cast<float>(targets_.width()) / static_cast<float>(targets_.height());
        Mat4 projection = Mat4::perspective(frame.fieldOfView, aspect, frame.nearPlane, frame.farPlane);
        Mat4 viewProjection = projection * frame.view;
        float halfView =
            std::tan(platform::math::clamp(frame.fieldOfView, 1.0f, 179.0f) * platform::kDegToRad * 0.5f);
        collectMeshes(frame, viewProjection, static_cast<float>(targets_.height()) * 0.5f / halfView);
        if (skyFirst) {
            drawSky(frame, projection, count > 0 ? directional[0] : -1, false);
        }
        drawMeshes(frame, viewProjection, shadowMatrix, shadowLight, directional, count);
        if (plan.sky == platform::FramePlan::Sky::Last) {
            drawSky(frame, projection, count > 0 ? directional[0] : -1, true);
        }
    }
    finish(plan, windowWidth, windowHeight);
}

void SceneRenderer::finish(const platform::FramePlan& plan, int windowWidth, int windowHeight) {
    using Output = platform::FramePlan::Output;
    if (plan.output == Output::Direct) {
        // The last meshes and the sky are shaded while the UI is laid out.
        if (plan.overlapWithCpu) {
            glFlush();
        }
        return;
    }
    if (plan.output == Output::ResolveBlit && directResolve_) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.drawFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, windowWidth, windowHeight, 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
    GlProgram& pass = plan.output == Output::SmoothEdges ? smoothEdges_
                      : plan.output == Output::Scale     ? blit_
                                                         : copy_;
    if (!pass.ready()) {
        return;
    }
    pass.use();
    if (plan.output == Output::SmoothEdges) {
        pass.set("uTexel", platform::Vec2{1.0f / static_cast<float>(targets_.width()),
                                          1.0f / static_cast<float>(targets_.height())});
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_.picture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::leaveOut(const std::vector<PixelRect>& hidden, int windowHeight, int margin) {
    if (hidden.empty()) {
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    clearDepth(0);
    for (const PixelRect& r : hidden) {
        int width = r.x1 - r.x0 - 2 * margin;
        int height = r.y1 - r.y0 - 2 * margin;
        if (width > 0 && height > 0) {
            glScissor(r.x0 + margin, windowHeight - r.y1 + margin, width, height);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    clearDepth(1);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::drawShadowMap(const platform::RenderFrame& frame, const ShadowQuality& q,
                                  const Vec3& lightDir, Mat4& shadowMatrix) {
    Vec3 forward = viewAxis(frame.view, 2);
    float radius = std::min(q.radius, frame.farPlane);
    Vec3 centre = frame.cameraPosition + forward * (radius * 0.75f);
    Vec3 towards = lightDir.normalized();
    platform::Quat rotation = platform::Quat::lookRotation(
        towards, std::fabs(towards.y) > 0.99f ? platform::kForward : platform::kUp);
    // In whole steps, each a whole number of texels: the shadows' edges stand still while the
    // camera moves, and the still casters' map lasts until the camera has gone a step further.
    Vec3 inLight = rotation.inverse() * centre;
    float step = radius / kStillSteps;
    inLight.x = std::floor(inLight.x / step) * step;
    inLight.y = std::floor(inLight.y / step) * step;
    inLight.z = std::floor(inLight.z / step) * step;
    centre = rotation * inLight;
    Mat4 lightView = Mat4::trs(centre, rotation, {1, 1, 1}).rigidInverse();
    float depth = radius * 2.5f;
    Mat4 lightMatrix = orthographic(radius, radius, -depth, depth) * lightView;
    Mat4 bias;
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    shadowMatrix = bias * lightMatrix;

    StillView view{centre, towards, radius, q.mapSize};
    bool redraw = sortCasters(frame, lightMatrix) || !stillValid_ || !(view == stillView_);

    glViewport(0, 0, q.mapSize, q.mapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both faces: thin level props cast shadows whichever way they face the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    shadow_.use();
    if (stillSupported_ && redraw) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.stillShadowFramebuffer());
        glClear(GL_DEPTH_BUFFER_BIT);
        for (auto& [renderer, c] : casters_) {
            c.still = c.visible && c.stillFrames >= kStillFrames;
        }
        drawCasters(frame, lightMatrix, true);
        stillView_ = view;
        stillValid_ = true;
    }
    if (stillSupported_) {
        bool moving = std::any_of(casters_.begin(), casters_.end(), [](const auto& entry) {
            return entry.second.visible && !entry.second.still;
        });
        if (!moving) {
            shadowTexture_ = targets_.stillShadowMap();
            glDisable(GL_POLYGON_OFFSET_FILL);
            return;
        }
        if (!targets_.restoreShadow()) {
            platform::log::warn("render",
                                "the driver cannot copy depth: the whole shadow map is drawn every frame");
            stillSupported_ = false;
        }
    }
    if (!stillSupported_) {
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.shadowFramebuffer());
        glClear(GL_DEPTH_BUFFER_BIT);
        for (auto& [renderer, c] : casters_) {
            c.still = false;
        }
    }
    drawCasters(frame, lightMatrix, false);
    shadowTexture_ = targets_.shadowMap();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

bool SceneRenderer::sortCasters(const platform::RenderFrame& frame, const Mat4& lightMatrix) {
    ++shadowFrame_;
    bool redraw = false;
    auto planes = frustumPlanes(lightMatrix);
    for (const auto& d : frame.draws) {
        if (!d.castShadows || d.color.a < 0.5f) {
            continue;
        }
        const GpuMesh& m = resources_.mesh(*d.renderer);
        if (m.indexCount == 0) {
            continue;
        }
        auto [it, added] = casters_.try_emplace(d.renderer);
        Caster& c = it->second;
        bool moved = added || c.vao != m.vao || c.world.m != d.world.m;
        if (moved) {
            // A still caster's old shadow is in the still map: draw it again without it.
            redraw = redraw || c.still;
            c.still = false;
            c.world = d.world;
            c.vao = m.vao;
            c.stillFrames = 0;
        } else if (c.stillFrames < kStillFrames) {
            ++c.stillFrames;
        }
        c.seenFrame = shadowFrame_;
        c.visible = sphereVisible(planes, d.world.transformPoint(m.centre), m.radius * maxScale(d.world));
        // One that has come to rest joins the still map.
        redraw = redraw || (c.visible && !c.still && c.stillFrames >= kStillFrames);
    }
    for (auto it = casters_.begin(); it != casters_.end();) {
        if (it->second.seenFrame != shadowFrame_) {
            redraw = redraw || it->second.still;
            it = casters_.erase(it);
        } else {
            ++it;
        }
    }
    return redraw;
}

void SceneRenderer::drawCasters(const platform::RenderFrame& frame, const Mat4& lightMatrix, bool still) {
    for (const auto& d : frame.draws) {
        auto found = casters_.find(d.renderer);
        if (found == casters_.end() || !found->second.visible || found->second.still != still ||
            found->second.seenFrame != shadowFrame_) {
            continue;
        }
        const GpuMesh& m = resources_.mesh(*d.renderer);
        shadow_.set("uLightMatrix", lightMatrix * d.world);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void SceneRenderer::drawSky(const platform::RenderFrame& frame, const Mat4& projection, int sunLight,
                            bool behindMeshes) {
    const platform::Material& sky = *frame.sky;
    float aspect = static_cast<float>(targets_.width()) / static_cast<float>(targets_.height());
    float t = std::tan(platform::math::clamp(frame.fieldOfView, 1.0f, 179.0f) * platform::kDegToRad * 0.5f);
    const Mat4& v = frame.view;
    GLuint cube = sky.shader == platform::Shader::SkyCube ? resources_.cubeMap(sky.cubeFaces) : 0;
    Vec3 sunDirection{0, -1, 0};
    Vec3 sunColor;
    if (sunLight >= 0) {
        const auto& l = frame.lights[static_cast<size_t>(sunLight)];
        sunDirection = l.direction.normalized();
        sunColor = scaled(l.color, std::min(l.intensity, 2.0f));
    }
    const auto& s = frame.settings;
    SkyGridView grid;
    grid.eye = frame.cameraPosition;
    grid.forward = viewAxis(v, 2);
    grid.right = viewAxis(v, 0) * (t * aspect);
    grid.up = viewAxis(v, 1) * t;
    grid.nearPlane = frame.nearPlane;
    grid.farPlane = frame.farPlane;
    auto prepare = [&](GlProgram& program) {
        if (!program.ready()) {
            return false;
        }
        program.use();
        program.set("uRight", grid.right);
        program.set("uUp", grid.up);
        program.set("uForward", grid.forward);
        program.set("uTop", rgb(sky.skyTop));
        program.set("uHorizon", rgb(sky.skyHorizon));
        program.set("uBottom", rgb(sky.skyBottom));
        program.set("uSunDirection", sunDirection);
        program.set("uSunColor", sunColor);
        program.set("uFogColor", s.fog ? rgb(s.fogColor) : rgb(sky.skyHorizon));
        program.set("uHorizonFog", s.fog ? 0.65f : 0.0f);
        return true;
    };
    if (behindMeshes) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao_);
    if (cube) {
        if (prepare(skyCube_[sunLight >= 0 ? 1 : 0])) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glDepthMask(GL_TRUE);
        return;
    }
    // Built at the start: always ready.
    prepare(skyGrid_);
    glUniform2i(skyGrid_.location("uGrid"), kSkyColumns, kSkyRows);
    // Drawn before the meshes, the gradient leaves out the cells that the ground hides all over:
    // on a software rasteriser a pixel costs about as much to fill as to test against depth.
    const int cells = kSkyColumns * kSkyRows;
    if (behindMeshes) {
        coveredCells_.assign(static_cast<size_t>(cells), 0);
    } else {
        collectFloors();
        coverSkyCells(grid, floors_, kSkyColumns, kSkyRows, coveredCells_);
    }
    skyFirsts_.clear();
    skyCounts_.clear();
    for (int cell = 0; cell < cells;) {
        if (coveredCells_[static_cast<size_t>(cell)] == 0) {
            int end = cell + 1;
            while (end < cells && coveredCells_[static_cast<size_t>(end)] == 0) {
                ++end;
            }
            skyFirsts_.push_back(cell * 6);
            skyCounts_.push_back((end - cell) * 6);
            cell = end;
        } else {
            ++cell;
        }
    }
    drawArrayRuns(GL_TRIANGLES, skyFirsts_.data(), skyCounts_.data(),
                  static_cast<GLsizei>(skyFirsts_.size()));
    // The disc adds to the gradient; the meshes cover it where they stand in front of it.
    if (sunLight >= 0 && prepare(sunDisc_)) {
        Mat4 rotation = v;
        rotation.at(0, 3) = rotation.at(1, 3) = rotation.at(2, 3) = 0;
        sunDisc_.set("uSkyViewProjection", projection * rotation);
        sunDisc_.set("uDiscSize", kSunDiscSize);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisable(GL_BLEND);
    }
    glDepthMask(GL_TRUE);
}

void SceneRenderer::collectFloors() {
    // The largest flat tops among the opaque boxes and planes drawn: the ground and the roads.
    floors_.clear();
    auto area = [](const SkyFloor& f) { return f.halfX * f.halfZ * maxScale(f.world) * maxScale(f.world); };
    for (const Item& item : opaque_) {
        const platform::MeshRenderer& r = *item.draw->renderer;
        bool box = r.shape == platform::MeshRenderer::Shape::Box;
        if (r.mesh || (!box && r.shape != platform::MeshRenderer::Shape::Plane)) {
            continue;
        }
        auto half = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) * 0.5f : 0.0f; };
        SkyFloor f{item.draw->world, half(r.size.x), half(r.size.z), box ? half(r.size.y) : 0.0f};
        if (area(f) >= kFloorArea) {
            floors_.push_back(f);
        }
    }
    std::sort(floors_.begin(), floors_.end(),
              [&](const SkyFloor& a, const SkyFloor& b) { return area(a) > area(b); });
}

void SceneRenderer::collectMeshes(const platform::RenderFrame& frame, const Mat4& viewProjection,
                                  float pixelsPerRadian) {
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
        float radius = m.radius * maxScale(d.world);
        if (!sphereVisible(planes, c, radius)) {
            continue;
        }
        float distance = (c - frame.cameraPosition).length();
        // A mesh that would cover about a pixel adds nothing to the picture but still costs its
        // setup: a far cone or sign post is left out.
        if (radius * pixelsPerRadian < kMinPixels * distance) {
            continue;
        }
        Item item{&d, &m, distance};
        (d.color.a < 0.999f ? blended_ : opaque_).push_back(item);
    }
    // Opaque things from near to far, so the depth test spares the shading of what they hide;
    // see-through ones from far to near.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(blended_.begin(), blended_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void SceneRenderer::drawMeshes(const platform::RenderFrame& frame, const Mat4& viewProjection,
                               const Mat4& shadowMatrix, int shadowLight, int directional[4], int count) {
    const auto& s = frame.settings;
    Vec3 ambient = linear(s.ambientColor);
    Vec3 directions[kMaxLights];
    Vec3 colours[kMaxLights];
    for (int k = 0; k < count; ++k) {
        const auto& l = frame.lights[static_cast<size_t>(directional[k])];
        directions[k] = l.direction.normalized();
        colours[k] = linear(l.color, l.intensity);
    }
    // Without scene fog the far end of the draw distance still fades into the sky, so that things
    // do not pop in at the far plane.
    float far = frame.farPlane;
    Vec3 fogColor;
    platform::Vec2 fogRange;
    if (s.fog) {
        fogColor = rgb(s.fogColor);
        fogRange = {std::min(s.fogStart, far * 0.9f), std::min(s.fogEnd, far)};
    } else {
        Color horizon = frame.clearToSky && frame.sky ? frame.sky->skyHorizon : frame.clearColor;
        fogColor = rgb(horizon);
        fogRange = {far * 0.75f, far};
    }
    // The frame's uniforms, set on each variant the first time it draws this frame.
    int frameBits = (shadowLight >= 0 ? kShadowed : 0) | (frame.quality.plainShading ? 0 : kFogged);
    bool prepared[kMeshVariants] = {};
    auto prepare = [&](const GlProgram& p) {
        p.set("uViewProjection", viewProjection);
        p.set("uShadowMatrix", shadowMatrix);
        p.set("uCameraPosition", frame.cameraPosition);
        p.set("uSkyAmbient", ambient * 1.15f);
        p.set("uGroundAmbient", Vec3::scale(ambient, Vec3{0.62f, 0.58f, 0.52f}));
        p.set("uLightCount", count);
        // The highlight comes from the brightest light (s^32: the shader squares five times).
        p.set("uHighlightDirection", count > 0 ? directions[0] : Vec3{0, -1, 0});
        p.set("uHighlightColor", count > 0 ? shown(colours[0]) : Vec3{});
        glUniform3fv(p.location("uLightDirection"), count, &directions[0].x);
        glUniform3fv(p.location("uLightColor"), count, &colours[0].x);
        p.set("uShadowTexel",
              targets_.shadowSize() > 0 ? 1.0f / static_cast<float>(targets_.shadowSize()) : 0.0f);
        p.set("uFogColor", fogColor);
        // Fully clear at the range's start, fully fogged at its end.
        float span = std::max(fogRange.y - fogRange.x, 0.001f);
        p.set("uFog", platform::Vec2{-1 / span, fogRange.y / span});
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    GLuint boundTexture = ~0u;
    const GlProgram* bound = nullptr;
    auto drawItem = [&](const Item& item) {
        const platform::MeshDraw& d = *item.draw;
        const platform::Material* mat = d.material;
        float smoothness = mat ? platform::math::clamp01(mat->smoothness) : 0.3f;
        bool textured = mat && mat->mainTexture;
        // Only glossy materials pay for a highlight, and a plain colour reads no texture: a software
        // rasteriser pays for every read.
        int bits = (d.receiveShadows ? frameBits : frameBits & ~kShadowed) |
                   (smoothness > 0.25f ? kGlossy : 0) | (textured ? kTextured : 0);
        GlProgram& program = mesh_[bits];
        if (&program != bound) {
            if (!program.ready()) {
                return;
            }
            program.use();
            bound = &program;
            if (!prepared[bits]) {
                prepare(program);
                prepared[bits] = true;
            }
        }
        GLuint tex = textured ? resources_.texture(mat->mainTexture) : boundTexture;
        if (tex != boundTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        program.set("uModel", d.world);
        program.set("uNormalMatrix", normalMatrix(d.world));
        program.set("uColor", d.color);
        platform::Vec2 tiling = mat ? mat->tiling : platform::Vec2{1, 1};
        platform::Vec2 offset = mat ? mat->offset : platform::Vec2{};
        glUniform4f(program.location("uUvTransform"), tiling.x, tiling.y, offset.x, offset.y);
        program.set("uEmission", mat ? rgb(mat->emission) : Vec3{});
        program.set("uSmoothness", smoothness);
        program.set("uUnlit", mat && mat->shader == platform::Shader::Unlit ? 1 : 0);
        program.set("uShadowLight", d.receiveShadows ? shadowLight : -1);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    };
    int sinceFlush = 0;
    for (const auto& item : opaque_) {
        drawItem(item);
        // A software rasteriser shades only what has been flushed to it: handed the frame in
        // parts, it shades the near things while the far ones are still being set up.
        if (device_.softwareRasteriser && ++sinceFlush == kDrawsPerFlush) {
            glFlush();
            sinceFlush = 0;
        }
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
