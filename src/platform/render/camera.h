#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"
#include "platform/render/mat4.h"

namespace platform {

// A view of the scene from its object, looking along the object's forward axis. Of the enabled
// cameras on active objects the one with the highest `depth` draws the frame.
class Camera final : public Behaviour {
public:
    enum class Clear { Sky, SolidColor };

    float fieldOfView = 60;      // degrees, vertical
    float nearClipPlane = 0.3f;  // m
    float farClipPlane = 1000;   // m; the quality level's draw distance may bring it nearer
    Clear clearFlags = Clear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // the clear colour for SolidColor
    float depth = 0;                                // priority: the highest active camera draws
    // Set by code each frame (a camera shake): the view is drawn this far off the object's pose, in
    // its own axes, and rolled about its forward axis. The object itself stays put, so code that
    // moves the camera after a target never sees the shake.
    Vec3 shakeOffset;
    float shakeRollDegrees = 0;

    // World to view (the inverse of the object's pose, scale ignored).
    Mat4 viewMatrix() const;
    // View to clip space for a picture `aspect` wide per unit of height, far plane at `farPlane`.
    Mat4 projectionMatrix(float aspect, float farPlane) const;

    static auto reflect() {
        return Reflect<Camera>("Camera")
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("clearFlags", &Camera::clearFlags)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("depth", &Camera::depth);
    }

    friend auto reflectEnum(Clear) {
        return Enum<Clear>("CameraClear").value("Sky", Clear::Sky).value("SolidColor", Clear::SolidColor);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
