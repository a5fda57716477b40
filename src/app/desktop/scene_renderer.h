#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl_program.h"
#include "app/desktop/gpu_resources.h"
#include "app/desktop/render_targets.h"
#include "app/desktop/sky_cover.h"
#include "app/desktop/ui_cover.h"
#include "platform/render/frame_plan.h"
#include "platform/render/mat4.h"
#include "platform/render/quality_settings.h"

namespace platform {
class MeshRenderer;
struct MeshDraw;
struct RenderFrame;
class World;
}  // namespace platform

namespace app::desktop {

using platform::ShadowQuality;

// Carries out the plan of each frame (platform::planFrame): draws the shadow map from the main light, the sky
// and the meshes, all at the quality level's resolution and anti-aliasing, into the window or off-screen and
// then onto the window (with its edges smoothed when the level asks). Casters that have stood still for a
// while are drawn into the shadow map only when the light's view moves on; each frame starts from them and
// adds the ones that move.
class SceneRenderer {
public:
    explicit SceneRenderer(GpuResources& resources);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool create(std::string& error);

    // Draws the world's render model as it stands now at the current quality level. `hidden`: the
    // window's pixels that opaque UI will cover; the view need not be shaded there.
    void drawWorld(platform::World& world, int windowWidth, int windowHeight,
                   const std::vector<PixelRect>& hidden);
    void draw(const platform::RenderFrame& frame, int windowWidth, int windowHeight,
              const std::vector<PixelRect>& hidden);

    // Meshes drawn by the last frame (after culling), for the benchmark and tests.
    int drawnMeshes() const { return drawn_; }

private:
    struct Item {
        const platform::MeshDraw* draw;
        const GpuMesh* mesh;
        float distance;
    };
    struct Caster {
        platform::Mat4 world;
        GLuint vao = 0;
        int stillFrames = 0;  // frames in a row at the same place
        uint64_t seenFrame = 0;
        bool visible = false;  // inside the light's box this frame
        bool still = false;    // in the still casters' map
    };
    // What the still casters' map was drawn for; another view of the light draws it again.
    struct StillView {
        platform::Vec3 centre;
        platform::Vec3 lightDirection;
        float radius = 0;
        int mapSize = 0;
        bool operator==(const StillView&) const = default;
    };
    // The mesh programs, one for each combination of what a mesh needs, a bit each.
    static constexpr int kShadowed = 1;
    static constexpr int kGlossy = 2;
    static constexpr int kTextured = 4;
    static constexpr int kFogged = 8;
    static constexpr int kMeshVariants = 16;

    // Starts the depth at the nearest in the window's pixels `hidden` (rows from the top; each
    // shrunk by `margin`), so the depth test turns every mesh and the sky behind the meshes away
    // there: what opaque UI covers costs its pixels once instead of twice. Edge smoothing reads a
    // few pixels around each, so those next to the UI are drawn.
    void leaveOut(const std::vector<PixelRect>& hidden, int windowHeight, int margin);
    // Puts the drawn picture onto the window as the plan says.
    void finish(const platform::FramePlan& plan, int windowWidth, int windowHeight);
    void drawShadowMap(const platform::RenderFrame& frame, const ShadowQuality& q,
                       const platform::Vec3& lightDir, platform::Mat4& shadowMatrix);
    // Notes which casters moved; true when the still casters' map must be drawn again.
    bool sortCasters(const platform::RenderFrame& frame, const platform::Mat4& lightMatrix);
    void drawCasters(const platform::RenderFrame& frame, const platform::Mat4& lightMatrix, bool still);
    // `behindMeshes`: drawn after them, at the far plane where nothing covers it; else before
    // them, everywhere.
    void drawSky(const platform::RenderFrame& frame, const platform::Mat4& projection, int sunLight,
                 bool behindMeshes);
    // The meshes in view and larger than a pixel or so, opaque ones near to far, see-through ones
    // far to near. `pixelsPerRadian`: pixels of the picture per unit of a size over its distance.
    void collectMeshes(const platform::RenderFrame& frame, const platform::Mat4& viewProjection,
                       float pixelsPerRadian);
    // The flat tops among the opaque meshes in view, the largest first.
    void collectFloors();
    void drawMeshes(const platform::RenderFrame& frame, const platform::Mat4& viewProjection,
                    const platform::Mat4& shadowMatrix, int shadowLight, int directional[4], int count);

    GpuResources& resources_;
    std::unique_ptr<platform::RenderFrame> frame_;
    RenderTargets targets_;
    GlProgram mesh_[kMeshVariants];
    GlProgram shadow_;
    GlProgram skyGrid_;
    GlProgram skyCube_[2];  // [sun]
    GlProgram sunDisc_;
    GlProgram blit_;
    GlProgram copy_;
    GlProgram smoothEdges_;
    GLuint emptyVao_ = 0;
    bool directResolve_ = true;
    platform::DeviceProfile device_;
    std::unordered_map<const platform::MeshRenderer*, Caster> casters_;
    StillView stillView_;
    bool stillValid_ = false;
    bool stillSupported_ = true;
    GLuint shadowTexture_ = 0;  // the map the meshes sample this frame
    uint64_t shadowFrame_ = 0;
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    std::vector<SkyFloor> floors_;
    std::vector<uint8_t> coveredCells_;
    std::vector<GLint> skyFirsts_;
    std::vector<GLsizei> skyCounts_;
    int drawn_ = 0;
};

}  // namespace app::desktop
