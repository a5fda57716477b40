#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

// A light of the scene. A directional light shines along its object's forward axis; day and night
// rigs are objects of lights switched by activation.
class Light final : public Behaviour {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;   // multiplies the colour
    float range = 10;      // m, point and spot lights
    float spotAngle = 30;  // degrees across the cone of a spot light
    bool shadows = false;  // casts shadows (directional lights only, when the quality level allows)

    static auto reflect() {
        return Reflect<Light>("Light")
            .field("type", &Light::type)
            .field("color", &Light::color)
            .field("intensity", &Light::intensity)
            .field("range", &Light::range)
            .field("spotAngle", &Light::spotAngle)
            .field("shadows", &Light::shadows);
    }

    friend auto reflectEnum(Type) {
        return Enum<Type>("LightType")
            .value("Directional", Type::Directional)
            .value("Point", Type::Point)
            .value("Spot", Type::Spot);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
