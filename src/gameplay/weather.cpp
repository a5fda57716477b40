/*
 * Applies the stored weather and day-or-night choices to a level. Each component reads its choice
 * or builds its objects once at start, so a choice changed later does not show until the next
 * start. Weather switches the rain look and dims the sun, and NightSigns sets the shader of shared
 * materials. RainStreaks and NightHeadlights also work in the late-frame pass, moving what they
 * created at start to follow the camera and the vehicle.
 */
#include "gameplay/weather.h"

#include <algorithm>
#include <cmath>

#include "gameplay/game_manager.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/blob_shadow.h"
#include "platform/vehicle/vehicle_root.h"
#include "progress/keys.h"

namespace gameplay {

void Weather::onStart() {
    const bool raining = platform::prefs(world()).getString(progress::kWeatherMode, "") == progress::kRain;
    if (rainLook) {
        // Set both ways, so a rain look left active in the scene is hidden in dry weather.
        rainLook->setActive(raining);
    }
    if (raining) {
        // Under the clouds the sun casts less.
        for (auto* light : world().findAll<platform::Light>()) {
            if (light->type == platform::Light::Type::Directional) {
                // Multiplies what the scene set: an intensity of 1.2 with a share of 0.55 becomes
                // 0.66. The clamp keeps rain from brightening the sun or turning it negative.
                light->intensity *= std::clamp(rainSunlight, 0.0f, 1.0f);
            }
        }
    }
}

platform::Reflect<Weather> Weather::reflect() {
    return platform::Reflect<Weather>("Weather")
        .field("rainLook", &Weather::rainLook)
        .field("rainSunlight", &Weather::rainSunlight);
}

namespace {

constexpr float kClear = 3;  // m around the camera without drops

}  // namespace

void RainStreaks::onStart() {
    // Each drop is an object of its own, so the count is capped; a negative number gives no rain.
    const int32_t count = std::clamp(drops, 0, 500);
    // A generator of its own: the rain draws nothing from the game's random source, which runs
    // must repeat exactly.
    platform::Random random(0x9e3779b9u);
    auto next = [&random](float lo, float hi) { return random.range(lo, hi); };
    for (int32_t i = 0; i < count; ++i) {
        platform::Object* drop = world().createObject("Drop", &object());
        auto* mesh = drop->addComponent<platform::MeshRenderer>();
        mesh->shape = platform::MeshRenderer::Shape::Box;
        mesh->size = {0.03f, 1.0f, 0.03f};
        mesh->color = {0.82f, 0.86f, 0.95f, 0.55f};
        mesh->castShadows = false;
        // None right at the lens, where a drop would be a bar across the picture.
        float x = next(-radius, radius);
        float z = next(-radius, radius);
        // Only a drop near on both axes is moved, outwards along x on its own side: x = -0.5, z =
        // 2 becomes x = -3.5. The result lies 3 to 6 m out, so it clears the gap without a second
        // draw.
        if (std::fabs(x) < kClear && std::fabs(z) < kClear) {
            x = std::copysign(kClear + std::fabs(x), x);
        }
        drop->setLocalPosition({x, next(-height / 2, height / 2), z});
        // These are plain pointers, so the drops, children of this object, must last as long as
        // this component moves them.
        streaks_.push_back(drop);
    }
}

void RainStreaks::onLateFrame() {
    auto* camera = world().findFirst<platform::Camera>();
    if (camera) {
        // Takes the camera's position but not its rotation, so looking up or down does not tilt
        // the rain. With no camera the box stays put and the drops still fall.
        object().setPosition(camera->object().position());
    }
    const float fall = std::max(fallSpeed, 0.0f) * world().time().deltaTime;
    for (platform::Object* drop : streaks_) {
        platform::Vec3 p = drop->localPosition();
        p.y -= fall;
        if (p.y < -height / 2) {
            // Adding the height, rather than setting the top, keeps the overshoot: with a height
            // of 12, -6.1 becomes 5.9. Drops therefore keep their spacing and do not gather in a
            // row.
            p.y += height;
        }
        drop->setLocalPosition(p);
    }
}

void NightHeadlights::onStart() {
    if (platform::prefs(world()).getString(progress::kMode, "") != progress::kNight) {
        // By day pool_ stays empty, and that is what makes onLateFrame return at once.
        return;
    }
    vehicle_ = GameManager::Instance()->vehicle;
    if (!vehicle_) {
        return;
    }
    auto material = std::make_shared<platform::Material>();
    // Light, not a surface the night lights: drawn as it is.
    material->shader = platform::Shader::Unlit;
    material->mainTexture = platform::vehicle::softPatch(255, 240, 200);
    platform::Object* pool = world().createObject("Headlight Pool", &object());
    auto* r = pool->addComponent<platform::MeshRenderer>();
    r->shape = platform::MeshRenderer::Shape::Plane;
    r->material = material;
    r->castShadows = false;
    r->size = {std::clamp(width, 0.5f, 40.0f), 1, std::clamp(length, 0.5f, 60.0f)};
    // Just below one: drawn see-through, after the road it lies on.
    r->color = {1, 1, 1, std::clamp(strength, 0.0f, 0.99f)};
    pool_ = pool;
}

void NightHeadlights::onLateFrame() {
    platform::Object* pool = pool_.get();
    if (!pool || !vehicle_) {
        return;
    }
    auto* root = vehicle_->getComponent<platform::vehicle::VehicleRoot>();
    platform::Vec3 ground;
    // groundContacts also fills in `ground`, which is used below only when the count is above 0.
    const int grounded = root ? root->groundContacts(ground) : 0;
    // In the air the beam meets no road.
    pool->setActive(grounded > 0);
    if (grounded == 0) {
        return;
    }
    platform::Vec3 forward = vehicle_->forward();
    forward.y = 0;
    // A vehicle pointing straight up or down has no heading on the ground, and normalising a
    // near-zero vector would give no usable direction. The pool keeps its last place.
    if (forward.length() < 1e-4f) {
        return;
    }
    forward = forward.normalized();
    // With reach 10 and length 15 the pool covers 2.5 to 17.5 m ahead of the contact point. The
    // 0.05 lift keeps it from flickering against the road surface.
    const platform::Vec3 at = ground + forward * reach + platform::kUp * 0.05f;
    pool->setPositionAndRotation(at, platform::Quat::lookRotation(forward, platform::kUp));
}

void NightSigns::onStart() {
    const bool night = platform::prefs(world()).getString(progress::kMode, "") == progress::kNight;
    for (const std::shared_ptr<platform::Material>& m : materials) {
        // Empty entries in the list are allowed and skipped.
        if (m) {
            m->shader = night ? platform::Shader::Unlit : platform::Shader::Standard;
        }
    }
}

platform::Reflect<NightSigns> NightSigns::reflect() {
    return platform::Reflect<NightSigns>("NightSigns").field("materials", &NightSigns::materials);
}

platform::Reflect<NightHeadlights> NightHeadlights::reflect() {
    // vehicle_ and pool_ are left out because onStart finds or creates them.
    return platform::Reflect<NightHeadlights>("NightHeadlights")
        .field("reach", &NightHeadlights::reach)
        .field("width", &NightHeadlights::width)
        .field("length", &NightHeadlights::length)
        .field("strength", &NightHeadlights::strength);
}

platform::Reflect<RainStreaks> RainStreaks::reflect() {
    return platform::Reflect<RainStreaks>("RainStreaks")
        .field("drops", &RainStreaks::drops)
        .field("fallSpeed", &RainStreaks::fallSpeed)
        .field("radius", &RainStreaks::radius)
        .field("height", &RainStreaks::height);
}

}  // namespace gameplay
