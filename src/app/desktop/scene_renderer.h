#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/gl_program.h"
#include "app/desktop/gpu_resources.h"
#include "app/desktop/render_targets.h"
#include "platform/render/quality_settings.h"

namespace platform {
struct MeshDraw;
struct RenderFrame;
class World;
}  // namespace platform

namespace app::desktop {

// What a quality level means for drawing, beyond the table's own fields.
struct ShadowQuality {
    int mapSize = 0;       // pixels square; 0: no shadows
    int taps = 0;          // filter radius in texels: (2 taps + 1)^2 comparisons
    float radius = 45;     // m around the camera's view that the map covers
};
ShadowQuality shadowQualityFor(int levelIndex, const platform::QualitySettings::Level& level);

// Draws the render model's frame: the shadow map from the main light, the sky, the meshes, all
// into the off-screen view at the quality level's resolution and anti-aliasing, then onto the
// window.
class SceneRenderer {
public:
    explicit SceneRenderer(GpuResources& resources);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool create(std::string& error);

    // Draws the world's render model as it stands now at the current quality level.
    void drawWorld(platform::World& world, int windowWidth, int windowHeight);
    void draw(const platform::RenderFrame& frame, int levelIndex, int windowWidth, int windowHeight);

    // Meshes drawn by the last frame (after culling), for the benchmark and tests.
    int drawnMeshes() const { return drawn_; }

private:
    struct Item {
        const platform::MeshDraw* draw;
        const GpuMesh* mesh;
        float distance;
    };

    void drawShadowMap(const platform::RenderFrame& frame, const ShadowQuality& q, const platform::Vec3& lightDir,
                       platform::Mat4& shadowMatrix);
    void drawSky(const platform::RenderFrame& frame, int sunLight);
    void drawMeshes(const platform::RenderFrame& frame, const platform::Mat4& viewProjection,
                    const platform::Mat4& shadowMatrix, int shadowLight, int taps, int directional[4], int count);

    GpuResources& resources_;
    std::unique_ptr<platform::RenderFrame> frame_;
    RenderTargets targets_;
    GlProgram mesh_;
    GlProgram shadow_;
    GlProgram sky_;
    GlProgram blit_;
    GLuint emptyVao_ = 0;
    bool directResolve_ = true;
    std::vector<Item> opaque_;
    std::vector<Item> blended_;
    int drawn_ = 0;
};

}  // namespace app::desktop
