#include "garage/stage_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace garage {
bool StageFraming::turningBounds(const platform::Object& vehicle, const platform::Object& stand,
                                 Bounds& out) {
    // In the stand's frame the turn is about its y axis: a point's distance from that axis and its
    // height stay the same however far it has turned.
    float radius = 0;
    float low = INFINITY;
    float high = -INFINITY;
    for (platform::MeshRenderer* r : vehicle.getComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->object().activeBelow(vehicle)) {
            continue;
        }
        for (platform::Vec3 p : r->sharedMesh().positions) {
            const platform::Vec3 q = stand.inverseTransformPoint(r->object().transformPoint(p));
            radius = std::max(radius, std::hypot(q.x, q.z));
            low = std::min(low, q.y);
            high = std::max(high, q.y);
        }
    }
    if (!(low <= high)) {
        return false;
    }
    out = {{0, (low + high) / 2, 0}, radius, (high - low) / 2};
    return true;
}

void StageFraming::onStart() {
    scenePosition_ = object().position();
}

void StageFraming::onLateFrame() {
    auto* camera = object().getComponent<platform::Camera>();
    const bool shown = screen && screen->activeInHierarchy();
    platform::Object* stand = vehicles.get();
    platform::Object* vehicle = nullptr;
    if (shown && stand) {
        for (int i = 0; i < stand->childCount() && !vehicle; ++i) {
            vehicle = stand->child(i)->activeSelf() ? stand->child(i) : nullptr;
        }
    }
    if (!camera || !vehicle) {
        // Back where the scene put it, unless another framing (of the screen now shown) moved it.
        if (placed_ && object().position() == placedAt_) {
            object().setPosition(scenePosition_);
        }
        placed_ = false;
        return;
    }
    if (vehicle != measured_) {
        measured_ = turningBounds(*vehicle, *stand, bounds_) ? vehicle : nullptr;
        if (!measured_) {
            return;
        }
    }
    const platform::Vec2 px = world().system<platform::UiSystem>().screenSize();
    if (!(px.x > 0 && px.y > 0)) {
        return;
    }
    const float scale = canvas ? world().system<platform::UiSystem>().scaleOf(*canvas) : 1.0f;
    // The free part of the screen in normalised device units, -1 to 1 both ways.
    const float left = std::clamp(platform::math::finiteOr(leftInset, 0) * scale / px.x, 0.0f, 0.9f) * 2 - 1;
    const float right =
        endBeforeMiddle >= 0
            ? std::clamp(-platform::math::finiteOr(endBeforeMiddle, 0) * scale / px.x * 2, left + 0.1f, 1.0f)
            : 1 - std::clamp(platform::math::finiteOr(rightInset, 0) * scale / px.x, 0.0f, 0.9f) * 2;
    const float top = 1 - std::clamp(platform::math::finiteOr(topInset, 0) * scale / px.y, 0.0f, 0.9f) * 2;
    const float bottom =
        std::clamp(platform::math::finiteOr(bottomInset, 0) * scale / px.y, 0.0f, 0.9f) * 2 - 1;
    const float share = std::clamp(platform::math::finiteOr(fill, 0.92f), 0.1f, 1.0f);
    const float tanV = std::tan(std::clamp(camera->fieldOfView, 1.0f, 170.0f) * platform::kDegToRad / 2);
    const float tanH = tanV * px.x / px.y;
    // The free part as angles off the view axis, across and up.
    const float angleLeft = std::atan(left * tanH);
    const float angleRight = std::atan(right * tanH);
    const float angleDown = std::atan(bottom * tanV);
    const float angleUp = std::atan(top * tanV);
    const float r = std::max(bounds_.radius, 0.01f);
    // Across: the cylinder's circle looks asin(r / d) wide either side of its axis at distance d.
    const float halfAcross = std::max((angleRight - angleLeft) / 2 * share, 0.01f);
    const float forWidth = r / std::sin(halfAcross);
    // Up and down: its height and the tilt of its circle seen from above, largest at its near side.
    const platform::Quat turn = object().rotation();
    const float tilt = std::fabs((turn * platform::kForward).y);
    const float halfUp = std::max((angleUp - angleDown) / 2 * share, 0.01f);
    const float forHeight = r + (bounds_.halfHeight + r * tilt) / std::tan(halfUp);
    const float d = std::max(forWidth, forHeight);
    const platform::Vec3 towards =
        platform::Vec3{std::tan((angleLeft + angleRight) / 2), std::tan((angleDown + angleUp) / 2), 1}
            .normalized();
    const platform::Vec3 middle = stand->transformPoint(bounds_.middle);
    placedAt_ = middle - turn * (towards * d);
    placed_ = true;
    object().setPosition(placedAt_);
}

platform::Reflect<StageFraming> StageFraming::reflect() {
    return platform::Reflect<StageFraming>("StageFraming")
        .field("screen", &StageFraming::screen)
        .field("vehicles", &StageFraming::vehicles)
        .field("canvas", &StageFraming::canvas)
        .field("leftInset", &StageFraming::leftInset)
        .field("rightInset", &StageFraming::rightInset)
        .field("topInset", &StageFraming::topInset)
        .field("bottomInset", &StageFraming::bottomInset)
        .field("endBeforeMiddle", &StageFraming::endBeforeMiddle)
        .field("fill", &StageFraming::fill);
}

}  // namespace garage
