#pragma once

#include <vector>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mat4.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"

namespace platform {

// One mesh to draw.
struct MeshDraw {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null: plain `color`
    Color color;                         // the material's colour times the renderer's tint
    Mat4 world;                          // object to world, through the whole hierarchy
    bool castShadows = true;             // and the quality level allows shadows
    bool receiveShadows = true;
};

struct LightItem {
    const Light* light = nullptr;
    Light::Type type = Light::Type::Directional;
    Vec3 position;   // m, world
    Vec3 direction;  // unit, world: where the light shines
    Color color;
    float intensity = 1;
    float range = 10;      // m
    float spotAngle = 30;  // degrees
    bool shadows = false;  // the light's flag and the quality level's
};

// Everything the front end needs to draw one frame.
struct RenderFrame {
    const Camera* camera = nullptr;  // null: no camera is active, draw the clear colour only
    Mat4 view;
    Vec3 cameraPosition;
    float fieldOfView = 60;   // degrees, vertical
    float nearPlane = 0.3f;   // m
    float farPlane = 1000;    // m: the camera's, cut to the quality level's draw distance
    bool clearToSky = false;  // draw `sky`; else clear to `clearColor`
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    const Material* sky = nullptr;
    RenderSettings settings;
    QualitySettings::Level quality;
    std::vector<MeshDraw> draws;
    std::vector<LightItem> lights;
};

// The render model of a world: the enabled cameras, lights and renderers, and the scene's look.
// It draws nothing itself; the front end asks it for the frame after each step.
class RenderSystem final : public System {
public:
    explicit RenderSystem(World& world) : world_(world) {}

    // The scene's sky, ambient light and fog. A scene load resets them to the defaults before the
    // new scene's objects are created; a SceneLook component or the runner (readRenderSettings of
    // the scene file's "settings") then fills them.
    RenderSettings settings;

    // The camera that draws: the highest depth among enabled cameras on active objects; of equal
    // depths the one enabled first.
    Camera* activeCamera() const;
    // Fills `out` (reusing its lists) with the frame as the world stands now.
    void frame(RenderFrame& out) const;
    RenderFrame frame() const;

    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // The object-to-world matrix through the hierarchy (exact also under non-uniform scales).
    static Mat4 worldMatrix(const Object& object);

    // Components join while enabled on an active object.
    void add(MeshRenderer& r) { renderers_.push_back(&r); }
    void remove(MeshRenderer& r);
    void add(Light& l) { lights_.push_back(&l); }
    void remove(Light& l);
    void add(Camera& c) { cameras_.push_back(&c); }
    void remove(Camera& c);

    void onSceneUnload() override { settings = RenderSettings{}; }

private:
    World& world_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
};

}  // namespace platform
