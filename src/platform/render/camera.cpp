#include "platform/render/camera.h"

#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace platform {

Mat4 Camera::viewMatrix() const {
    return Mat4::trs(object().position(), object().rotation(), {1, 1, 1}).rigidInverse();
}

Mat4 Camera::projectionMatrix(float aspect, float farPlane) const {
    return Mat4::perspective(fieldOfView, aspect, nearClipPlane, farPlane);
}

void Camera::onEnable() { world().system<RenderSystem>().add(*this); }

void Camera::onDisable() { world().system<RenderSystem>().remove(*this); }

}  // namespace platform
