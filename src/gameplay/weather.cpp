#include "gameplay/weather.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace gameplay {

void Weather::onStart() {
    const bool raining = platform::prefs(world()).getString(progress::kWeatherMode, "") == progress::kRain;
    if (rainLook) {
        rainLook->setActive(raining);
    }
    if (raining) {
        // Under the clouds the sun casts less.
        for (auto* light : world().findAll<platform::Light>()) {
            if (light->type == platform::Light::Type::Directional) {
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
    const int32_t count = std::clamp(drops, 0, 500);
    // A generator of its own: the rain draws nothing from the game's random source, which runs
    // must repeat exactly.
    uint32_t state = 0x9e3779b9u;
    auto next = [&state](float lo, float hi) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return lo + (hi - lo) * static_cast<float>(state & 0xffffffu) / 16777215.0f;
    };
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
        if (std::fabs(x) < kClear && std::fabs(z) < kClear) {
            x = std::copysign(kClear + std::fabs(x), x);
        }
        drop->setLocalPosition({x, next(-height / 2, height / 2), z});
        streaks_.push_back(drop);
    }
}

void RainStreaks::onLateFrame() {
    auto* camera = world().findFirst<platform::Camera>();
    if (camera) {
        object().setPosition(camera->object().position());
    }
    const float fall = std::max(fallSpeed, 0.0f) * world().time().deltaTime;
    for (platform::Object* drop : streaks_) {
        platform::Vec3 p = drop->localPosition();
        p.y -= fall;
        if (p.y < -height / 2) {
            p.y += height;
        }
        drop->setLocalPosition(p);
    }
}

platform::Reflect<RainStreaks> RainStreaks::reflect() {
    return platform::Reflect<RainStreaks>("RainStreaks")
        .field("drops", &RainStreaks::drops)
        .field("fallSpeed", &RainStreaks::fallSpeed)
        .field("radius", &RainStreaks::radius)
        .field("height", &RainStreaks::height);
}

}  // namespace gameplay
