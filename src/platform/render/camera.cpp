/*
 * Turns the object's pose and the shake into view and projection matrices, and keeps the camera
 * registered with the render system between enabling and disabling.
 */
#include "platform/render/camera.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace platform {

Mat4 Camera::viewMatrix() const {
    Quat rotation = object().rotation();
    // Uses the rotation before the roll, so rolling the view does not swing the offset round.
    Vec3 position = object().position() + rotation * shakeOffset;
    if (shakeRollDegrees != 0) {
        rotation = rotation * Quat::angleAxis(shakeRollDegrees, kForward);
    }
    return Mat4::trs(position, rotation, {1, 1, 1}).rigidInverse();
}

Mat4 Camera::projectionMatrix(float aspect, float farPlane) const {
    return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farPlane);
}

void Camera::onEnable() {
    world().system<RenderSystem>().add(*this);
}

void Camera::onDisable() {
    world().system<RenderSystem>().remove(*this);
}

}  // namespace platform
