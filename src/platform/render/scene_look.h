#pragma once

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"

namespace platform {

// Sets the scene's sky, ambient light and fog when enabled, for scenes built without a
// "settings" object (or to change the look on activation).
class SceneLook final : public Behaviour {
public:
    std::shared_ptr<Material> sky;             // null: cameras clear to their background colour
    Color ambientColor{0.4f, 0.4f, 0.45f, 1};  // light that reaches every surface
    bool fog = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogStart = 80;  // m
    float fogEnd = 400;   // m

    static auto reflect() {
        return Reflect<SceneLook>("SceneLook")
            .field("sky", &SceneLook::sky)
            .field("ambientColor", &SceneLook::ambientColor)
            .field("fog", &SceneLook::fog)
            .field("fogColor", &SceneLook::fogColor)
            .field("fogStart", &SceneLook::fogStart)
            .field("fogEnd", &SceneLook::fogEnd);
    }

protected:
    void onEnable() override;
};

}  // namespace platform
